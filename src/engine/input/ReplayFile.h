#pragma once

#include "engine/input/InputSample.h"

#include <string>
#include <vector>

namespace fc {

// The replay format of --record and --replay, also written by hand for bot
// scripts and tests: one frame per line, tokens separated by spaces.
//
//   # fernclaw input replay 1        comment lines start with '#'
//   v=1 stick                        stick held forward
//   v=1 h=-0.5 stick keys=LeftShift  ... turning left and sprinting
//   keys=L                           bite key held
//   tap=J                            projectile key tapped within the frame
//   drag=0.8 *30                     camera drag for 30 frames in a row
//   ui=down:HUD/Complete/Home@0.5,0.5   a finger down on a panel's button (its path,
//                                    the point in its rectangle from its lower-left)
//   ui=up:HUD/Complete/Home@0.5,0.5     ... and up again; ui=move: drags (sliders)
//   mx=1.5 my=-2 wheel=1 keys=MouseMiddle
//                                    an empty line is a frame with no input
//
// Paths write blanks, '%' and '@' as %20, %25 and %40.
//
// A replay that does not begin where the game begins (the start scene) names
// the scene it begins in with a header line before its first frame:
//
//   # scene: Gameplay
//
// Axes: h, v, drag (the touch controls' "Horizontal", "Vertical", "Mouse X"),
// mx, my, wheel (the raw mouse). Keys by name, joined with '+'. "*N" repeats
// the line's frame N times. Writing collapses repeated frames the same way,
// and reading what was written gives back exactly the same frames.
class ReplayFile {
 public:
  static constexpr long kMaxFrames = 1'000'000;  // over four hours at 60 frames a second

  // Throws std::runtime_error("<fileName>: line <n>: <what is wrong>").
  static std::vector<InputSample> Parse(const std::string& text, const std::string& fileName);
  // Throws std::runtime_error("<path>: cannot be written: <why>") when
  // WriteFile could not write a replay to path (its folder cannot be
  // written, or a folder is in its place); leaves nothing behind. A run that
  // records checks this before it plays, not after.
  static void CheckWritable(const std::string& path);
  // startScene: "" for the start scene.
  static std::string Format(const std::vector<InputSample>& frames, const std::string& startScene = "");
  static std::vector<InputSample> ReadFile(const std::string& path);
  // The scene a replay's text says it begins in; "" for the start scene.
  static std::string StartScene(const std::string& text);
  // The same for a file (throws when it cannot be read).
  static std::string ReadStartScene(const std::string& path);
  // Writes to a temporary file and renames it over `path`, so a failed write
  // never leaves half a replay behind. Throws on failure.
  static void WriteFile(const std::string& path, const std::vector<InputSample>& frames,
                        const std::string& startScene = "");
};

}  // namespace fc
