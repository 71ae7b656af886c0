#pragma once
// UiScript: a screen walked the way a player walks it, from a text file. One
// command a line; '#' starts a comment; arguments with blanks go in double
// quotes (\" and \\ inside them stand for " and \):
//
//   tap <path>                  press and release the control at that object path
//   tap "<label>"               ... the visible button showing that label
//   drag <path> <value>         move a slider to a value
//   swipe <path> <dx> <dy>      a finger down on the object's centre moves dx right
//                               and dy up (window pixels) over ten frames, then lifts
//                               (the stick, or the camera on open ground)
//   wait <seconds>              let that much time pass (whole frames of 1/60 s)
//   frames <n>                  run n frames
//   expect <path> "<text>"      the control is shown and shows that text
//   expect-active <path> <0|1>  the object is active (in its hierarchy) or not
//   expect-pref <key> <value>   the saved value reads so (numbers compared as numbers)
//   scene <name|index>          wait (up to 30 s) until that scene is the active one
//                               and has run its first frame
//
// A tap is a finger's: it goes down on the control's centre, stays a frame,
// and comes up, through the same pointer routing as a touch (a key button acts
// through its key, any other control through the UI model). The control must
// be shown, interactable and on top at that point; a missing, hidden or
// covered control fails the line rather than being skipped.
//
// The runner is driven by the caller's frame loop (headless or the window):
// BeforeFrame() runs the commands that need no time and starts the next one
// that does; the caller then runs one frame. The first failed line ends the
// script with one message: "<file>:<line>: <command>: expected ..., found ...".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fc {
class World;
}

namespace fc::app {

class PointerRouter;

struct UiScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::vector<bool> quoted;  // per argument: written in double quotes
  std::string source;        // the line as written, for messages
};

struct UiScript {
  std::string fileName;
  std::vector<UiScriptCommand> commands;

  // Throws std::runtime_error("<file>:<line>: <what is wrong>") for an unknown
  // command, a wrong number of arguments or a bad number.
  static UiScript Parse(const std::string& text, const std::string& fileName);
  static UiScript ReadFile(const std::string& path);
};

class UiScriptRunner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr float kSceneTimeoutSeconds = 30.0f;

  UiScriptRunner(World& world, PointerRouter& router, UiScript script);
  ~UiScriptRunner();

  // Call before each frame. Runs commands until one needs frames to pass;
  // true while the script wants another frame, false once it has ended.
  bool BeforeFrame();
  bool Finished() const { return finished_; }
  bool Failed() const { return !failure_.empty(); }
  // "<file>:<line>: ..." for the failed line; empty while none failed.
  const std::string& Failure() const { return failure_; }

 private:
  enum class Step { Wait, Done, Fail };
  Step Run(const UiScriptCommand& c);
  Step Tap(const UiScriptCommand& c);
  Step Drag(const UiScriptCommand& c);
  Step Swipe(const UiScriptCommand& c);
  Step Type(const UiScriptCommand& c);
  Step Expect(const UiScriptCommand& c);
  Step ExpectActive(const UiScriptCommand& c);
  Step ExpectPref(const UiScriptCommand& c);
  Step Scene(const UiScriptCommand& c);
  Step Frames(int n);
  Step Fail(const UiScriptCommand& c, const std::string& what);

  World& world_;
  PointerRouter& router_;
  UiScript script_;
  size_t next_ = 0;
  int phase_ = 0;  // progress within the current command
  int framesLeft_ = 0;
  Vec2 pointer_{0.0f};  // where the current tap or drag goes down
  static constexpr int kSwipeFrames = 10;
  Vec2 swipeStep_{0.0f};  // a swipe's move per frame
  bool finished_ = false;
  std::string failure_;
};

}  // namespace fc::app
