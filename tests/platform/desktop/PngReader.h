#pragma once
// Reads the 8-bit RGB and RGBA PNG files our screenshots write, so tests can look at them.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3, rows top-down

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// False with a reason for anything that is not such a file.
bool ReadPng(const std::string& path, Image& out, std::string* error);

}  // namespace testing_support
