#pragma once
// SoundPlayer: the scene's one sound player. One audio source (the first on
// its object or its children) plays both the background music and the
// interface effects (one-shots).
//
// It also sets the mix as its scene starts, and the settings screen again at
// each change (ApplyVolumes): every kind of sound plays on a bus of its own,
// at its level in the mix times the player's volume, the music volume for the
// music and the effects volume for every other sound of the game (voices,
// bites, steps, the landscape, the interface). So the effects slider governs
// every effect, the music slider only the music, and a change reaches the
// sounds already playing.
//
// Each scene that needs sound has its own sound player; it is not kept across
// scene loads.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class AudioSource;
class World;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class SoundPlayer : public fc::Component {
 public:
  fc::AudioClipRef clickClip;
  fc::AudioClipRef unlockClip;
  fc::AudioClipRef collectClip;
  fc::AudioClipRef upgradeClip;
  fc::AudioClipRef clipMenu;
  fc::AudioClipRef gameplayClip;

  // Plays the clip once (its bus brings the effects volume).
  void PlaySFX(const fc::AudioClipRef& audioClip);
  // Plays the clip once at the given volume scale (on top of its bus).
  void PlaySFX(const fc::AudioClipRef& audioClip, float vol);
  // Makes the clip the source's clip and plays it from its beginning.
  void SetBGSound(const fc::AudioClipRef& audioClip);
  // The interface's click (the one every press already makes: for a control
  // that no press reaches).
  void PlayClick();

  // The bus of the sound catalogue that follows the music volume; every
  // other bus follows the effects volume.
  static constexpr const char* kMusicBus = "music";
  // Sets every bus of the world's mixer from the saved music and effects
  // volumes and the buses' levels in the sound catalogue.
  static void ApplyVolumes(fc::World& world);

  fc::AudioSource* Source() const;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;

 private:
  fc::Ref<fc::AudioSource> source_;
};

}  // namespace fc::game
