#pragma once
// Reads the bound frame buffer and writes it as a PNG file.
#include <string>

namespace fc::app {

// False with `error` set when the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace fc::app
