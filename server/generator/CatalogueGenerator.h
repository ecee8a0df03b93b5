#pragma once

#include <QString>

#include <functional>

namespace pagora::storegen {

// Writes the demo catalogue into `dir`: catalogue.json, books/<token>/… and covers/<token>.jpg.
//
// The folder works as a cache: when it already holds a complete catalogue of the same kind made
// by this generator version, nothing is rendered again. catalogue.json is written last, so a folder
// left half-written by an interrupted run is recognised and regenerated.
//
// `small` = 3 books of about 25 pages (a few seconds); otherwise about a dozen books, one of them
// over 300 pages. Text shaping needs a QGuiApplication; when the process has no application yet one
// is made on the offscreen platform (call from the main thread in that case). A process that already
// runs a plain QCoreApplication should create its application with GuiSupport::createApplication.
// Returns false and fills `error` when anything could not be written.
//
// `progress` (optional) is called on the calling thread after each finished book, with the number
// of books done, their total and the title of the one just finished.
using GenerationProgress = std::function<void(int done, int total, const QString &title)>;
bool generateCatalogue(const QString &dir, bool small, QString *error, const GenerationProgress &progress = {});

// Version written into catalogue.json; raised whenever the output changes shape or content.
int generatorVersion();

} // namespace pagora::storegen
