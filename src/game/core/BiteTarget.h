#pragma once
// BiteTarget: what an enemy's bite meets on the player's dinosaur. The
// enemies know the dinosaur only through it: they bite it, and they leave it
// alone once it has fallen.
namespace fc {
class Object;
}

namespace fc::game {

class BiteTarget {
 public:
  virtual ~BiteTarget() = default;
  // A bite of `damage`; biter: the enemy whose bite it was, if known.
  virtual void Damage(int damage, fc::Object* biter) = 0;
  // The dinosaur has fallen: it takes no more bites.
  virtual bool Fallen() const = 0;
};

}  // namespace fc::game
