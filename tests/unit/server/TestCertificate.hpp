#pragma once
// A throw-away self-signed certificate for 127.0.0.1, written as PEM files.
#include <filesystem>

class TestCertificate {
 public:
  static void write(const std::filesystem::path& certificate, const std::filesystem::path& privateKey);
};
