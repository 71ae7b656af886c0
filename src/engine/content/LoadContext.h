#pragma once
// LoadContext: the state of reading one content file. It knows where in the
// file the reader is, so that every error names the file, the place in it and
// what is wrong; and it collects the references to other objects of the same
// file, which are resolved once every object of the file exists.
#include <functional>
#include <string>
#include <vector>

namespace fc {

class Object;
class World;

class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  // "objects[2] \"HUD\" / components[0] (QuestHud) / coinText"
  std::string Where() const;
  // Records the first error with the current place; always returns false.
  bool Fail(const std::string& what);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Pushes a place for the lifetime of the scope.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string place) : ctx_(ctx) { ctx_.where_.push_back(std::move(place)); }
    ~Scope() { ctx_.where_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };

  // A reference to an object of the same file by path. apply gets the object
  // the path names (never null) and returns an error text, or "" when fine.
  using FixupFn = std::function<std::string(Object&)>;
  void AddFixup(std::string path, FixupFn apply);

  struct Fixup {
    std::string path;
    std::string where;
    FixupFn apply;
  };
  std::vector<Fixup>& Fixups() { return fixups_; }

  // The world the file is read into (null for a file read outside one):
  // settings that name assets (sounds, skies, sprites, animation controllers)
  // resolve through its systems.
  World* world = nullptr;

  // A check of a component of an object the file placed, run once the file's
  // references are resolved: it returns what does not make sense, or "".
  // `component` names it in the error (its type), its place is the object's.
  using CheckFn = std::function<std::string()>;
  void AddCheck(const std::string& component, CheckFn check);
  // The first component whose settings do not make sense, as one line
  // ("FILE: PLACE: what"), or "".
  std::string RunChecks() const;

  // What keeps a template from being read (used by template fields): ""
  // when it is there to read, else one line saying why ("no template ...",
  // "FILE: cannot be read: ...").
  std::function<std::string(const std::string& resourcePath)> templateProblem;

 private:
  std::string file_;
  std::vector<std::string> where_;
  std::string error_;
  std::vector<Fixup> fixups_;
  struct Check {
    CheckFn check;
    std::string where;
  };
  std::vector<Check> checks_;
};

}  // namespace fc
