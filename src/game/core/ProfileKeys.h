#pragma once
// The profile's saved values, behind `ProfileManager`'s static properties
// `ProfileID` and `ProfileName` (menu profile screen).

#include <string>

class ProfileKeys {
 public:
  ProfileKeys() = delete;

  // "ProfileID": the chosen avatar's number (0 when missing).
  static int ProfileID();
  static void SetProfileID(int v);
  // "ProfileName": the player's name ("Player" when missing).
  static std::string ProfileName();
  static void SetProfileName(const std::string& v);
};
