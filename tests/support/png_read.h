// Test support: reading an 8-bit RGBA PNG back into 32-bit pixels (red in the lowest byte).
#pragma once
#include <string>
#include <vector>

struct vxm_TestPng {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned int> Pixels; // rows top first; red bits 0-7, green 8-15, blue 16-23, alpha 24-31
};

// Reads Path; false (Error set) unless it is a readable PNG of 8-bit RGBA pixels.
bool vxm_TestReadPng(const std::string& Path, vxm_TestPng& Out, std::string& Error);
