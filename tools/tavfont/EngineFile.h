// Saving and loading engine objects as host files from the font tool.
#pragma once

#include <string>

class TAVIoObject;

namespace tavfont {

// Writes the object's data to `path` through a temporary file, so that a failure leaves
// no file behind; false with `error` set on failure.
bool SaveObject(TAVIoObject* object, const std::string& path, std::string& error);

// Opens `path` and returns the object's LoadDataFromStream result; -1 with `error` set
// when the file cannot be opened.
int LoadObject(TAVIoObject* object, const std::string& path, std::string& error);

}  // namespace tavfont
