// Draws one page of the reading-order corpus from its JSON description (see PageDrawing.h).
//
//   pagora-ocrpages PAGE.json OUT.png

#include "PageDrawing.h"

#include "generator/GuiSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

// Exit codes: 2 for a wrong number of arguments, 1 when reading, drawing or saving fails, 0 when
// the picture is written, even if a warning was printed.
int main(int argc, char *argv[])
{
    const auto app = pagora::storegen::GuiSupport::createApplication(argc, argv);
    // The count includes the program name, hence 3 for two arguments.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: pagora-ocrpages PAGE.json OUT.png\n";
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "pagora-ocrpages: cannot read " << args.at(1) << '\n';
        return 1;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Catches both text that does not parse and valid JSON with an array at the top.
    if (!doc.isObject()) {
        QTextStream(stderr) << "pagora-ocrpages: " << args.at(1) << " is not a JSON object: "
                            << parseError.errorString() << '\n';
        return 1;
    }
    QString error;
    const QImage image = PageDrawing::draw(doc.object(), &error);
    if (image.isNull()) {
        QTextStream(stderr) << "pagora-ocrpages: " << error << '\n';
        return 1;
    }
    // An image together with a message means the rows ran too long; the picture is still saved.
    if (!error.isEmpty())
        QTextStream(stderr) << "pagora-ocrpages: " << args.at(1) << ": " << error << '\n';
    // No format is passed, so Qt picks it from the file name's suffix.
    if (!image.save(args.at(2))) {
        QTextStream(stderr) << "pagora-ocrpages: cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
