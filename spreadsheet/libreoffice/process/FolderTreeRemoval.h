#pragma once

// Removal of a folder and all in it with async-signal-safe calls only, for the places where
// nothing else may run: a signal handler, and a supervisor between fork and its own end.
namespace tavlon::libreoffice {

// Removes the folder at `path` with all in it (nested folders down to 64 levels; symbolic
// links are removed, never followed). A writer may add a file between the last pass and
// the removal of the folder itself: the passes are made again until the folder is gone, and
// once it is, nothing can be added to it. Does nothing when the folder is not there; gives
// up silently on what cannot be removed.
void RemoveFolderTree(const char* path);

}  // namespace tavlon::libreoffice
