#pragma once

#include <string>

namespace tavlon::testsupport {

// A fresh folder of its own under the system's temporary folder, removed with all it
// holds when this object goes.
class TempFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Creates an empty file, or a folder, at Path() + "/" + name.
  void MakeFile(const std::string& name) const;
  void MakeFolder(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace tavlon::testsupport
