#pragma once

#include <QString>

namespace pagora::ui {

// Loads the client's faces from the resources and makes the families "IranSans" and
// "IranSansNum" resolvable. Call once after the QGuiApplication exists, before any QML
// loads. Returns false when a face could not be loaded (text then falls back to the
// system's fonts). Safe to call again.
bool installFonts();

// The family used for everything the client shows ("IranSansNum": digits drawn Persian).
QString defaultFontFamily();

} // namespace pagora::ui
