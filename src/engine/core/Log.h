#pragma once
// The engine log. It can be switched off as a whole (the ad manager does so at
// start-up); Fatal and the command line's own messages always reach stderr.
#include <functional>
#include <string>

namespace fc {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void Info(const std::string& message) { Write(Level::Info, message); }
  static void Warning(const std::string& message) { Write(Level::Warning, message); }
  static void Error(const std::string& message) { Write(Level::Error, message); }
  // Always written to stderr, whatever the switch says.
  static void Fatal(const std::string& message);
  // Where log lines go (stderr by default); tests capture them here.
  static void SetSink(std::function<void(Level, const std::string&)> sink);

 private:
  static void Write(Level level, const std::string& message);
};

}  // namespace fc
