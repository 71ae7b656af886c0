#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyboardMouseSource.h"
#include "engine/input/TouchControlsSource.h"

#include <memory>
#include <string>
#include <vector>

namespace fc {

// The world's input. In the frame's input step (BeginFrame) it asks every
// source for its sample, merges them and starts this frame's InputState: what
// the game reads for the rest of the frame. Sources: the keyboard and mouse
// and the touch controls (always there, fed by the window frontend), and any
// added ones: a game controller, scripts for tests and the bot, a replay.
// It can also record every frame's merged input for --record.
class InputSystem : public WorldSystem {
 public:
  const InputState& State() const { return state; }

  // Shorthands for what the game reads (see InputState).
  float GetAxis(std::string_view name) const { return state.Axis(name); }
  float GetMouseAxis(std::string_view name) const { return state.MouseAxis(name); }
  bool GetKey(Key key) const { return state.GetKey(key); }
  bool GetKeyDown(Key key) const { return state.GetKeyDown(key); }
  bool GetKeyUp(Key key) const { return state.GetKeyUp(key); }

  // The keys a screen's focus answers to (FocusNavigator): confirm presses
  // the focused control, back the screen's back button; an edited text field
  // ends on either. The game binds them (none are bound by default).
  struct ScreenKeys {
    KeySet confirm, back;
  };
  void SetScreenKeys(const ScreenKeys& keys) { screenKeys = keys; }
  const ScreenKeys& GetScreenKeys() const { return screenKeys; }

  // What the window frontend feeds.
  KeyboardMouseSource& KeyboardMouse() { return keyboardMouse; }
  TouchControlsSource& Touch() { return touch; }
  void FeedKey(Key key, bool down) { keyboardMouse.FeedKey(key, down); }
  void FeedMouseMotion(float dxPixels, float dyPixels) { keyboardMouse.FeedMouseMotion(dxPixels, dyPixels); }
  void FeedMouseWheel(float steps) { keyboardMouse.FeedMouseWheel(steps); }

  // More sources (a controller, a script). Shared, so the caller may keep
  // watching one (a script's Finished()).
  void AddSource(std::shared_ptr<InputSource> source);
  void RemoveSource(const std::shared_ptr<InputSource>& source);

  // Recording of the merged input, one sample per frame, for --record.
  void StartRecording();
  // A finger the frontend gave to the UI model directly (a panel's button):
  // goes into the next recorded frame, so the replay presses it too.
  void NoteUiEvent(UiPointerEvent event);
  const std::vector<InputSample>& Recorded() const { return recorded; }
  // Writes the recording in the replay format; throws with the path on failure.
  // startScene: the scene the recording began in ("" for the start scene).
  void WriteRecording(const std::string& path, const std::string& startScene = "") const;

  void BeginFrame() override;

 private:
  InputState state;
  ScreenKeys screenKeys;
  KeyboardMouseSource keyboardMouse;
  TouchControlsSource touch;
  std::vector<std::shared_ptr<InputSource>> sources;
  bool recording = false;
  std::vector<InputSample> recorded;
  std::vector<UiPointerEvent> noted;
};

}  // namespace fc
