// Lays out one page as the reader does and prints its lines as JSON, or prints the order in which
// its words are read.
//
//   pagora-pagelayout [--width W --height H] [--page N] [--compact] [FILE|-]
//   pagora-pagelayout --reading-order [--page N] [FILE|-]
//
// The input is a page object as the service sends it, the same wrapped in {"data": …},
// or a whole e-book document ({"pages": [...]}) together with --page.

#include "core/layout/PageJson.h"
#include "core/layout/PageLayouter.h"
#include "core/layout/ReadingOrder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

using namespace pagora::core;

namespace {

// Returns the exit code so that main can report and leave in one statement, return fail(...).
int fail(const QString &message)
{
    QTextStream(stderr) << "pagora-pagelayout: " << message << '\n';
    return 1;
}

} // namespace

// Narrows the input down to a single page object in steps, then takes one of two paths: the word
// list in reading order, or the laid-out lines as JSON. Errors go to standard error, so standard
// output carries results only.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagora-pagelayout"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the reading-order lines of a page's OCR words as JSON.\n"
        "Pixel boxes use --width/--height, else the page's info size, else 1000 x 1000.\n"
        "With --reading-order: the page's words in the order they are read, one word per line,\n"
        "as parNumber<TAB>wordNumber<TAB>text (the layout's numbering of the word)."));
    parser.addHelpOption();
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Displayed page width in pixels."), QStringLiteral("W"));
    const QCommandLineOption heightOption(QStringLiteral("height"), QStringLiteral("Displayed page height in pixels."), QStringLiteral("H"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Page index when the input is a whole e-book."), QStringLiteral("N"));
    const QCommandLineOption compactOption(QStringLiteral("compact"), QStringLiteral("One-line JSON output."));
    const QCommandLineOption readingOrderOption(QStringLiteral("reading-order"),
        QStringLiteral("Print the words in reading order, one per line: parNumber, wordNumber and text, tab-separated."));
    parser.addOptions({widthOption, heightOption, pageOption, compactOption, readingOrderOption});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Page JSON file; '-' or nothing reads standard input."));
    // Handles --help and unknown options by ending the program, so the code below sees only
    // options declared above.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() > 1)
        return fail(QStringLiteral("one input at most"));

    QFile input;
    const QString path = args.value(0, QStringLiteral("-"));
    // The comma expression sets the file name first and yields the result of open(). Standard
    // input is opened from its existing handle and needs no name.
    const bool opened = path == QLatin1String("-") ? input.open(stdin, QIODevice::ReadOnly)
                                                   : (input.setFileName(path), input.open(QIODevice::ReadOnly));
    if (!opened)
        return fail(QStringLiteral("cannot read %1").arg(path));

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(input.readAll(), &error);
    // The offset in the message helps to find the fault in the input; a document that parses but
    // is not an object gets its own message next.
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        return fail(QStringLiteral("expected a JSON object"));

    QJsonObject page = doc.object();
    // Unwrapped before looking for "pages", so a whole e-book inside {"data": …} works as well as
    // a bare one. An object without "data" is taken as it is.
    if (page.value(QLatin1String("data")).isObject())
        page = page.value(QLatin1String("data")).toObject();
    // --page matters only in this branch; for input that is already a single page it is ignored.
    if (page.value(QLatin1String("pages")).isArray()) {
        if (!parser.isSet(pageOption))
            return fail(QStringLiteral("an e-book document needs --page"));
        bool ok = false;
        const int index = parser.value(pageOption).toInt(&ok);
        const QJsonArray pages = page.value(QLatin1String("pages")).toArray();
        // Indexes count from 0, so a book of three pages accepts 0 to 2. Text that is not a number
        // fails through ok, and an empty book refuses every index.
        if (!ok || index < 0 || index >= pages.size())
            return fail(QStringLiteral("no page %1").arg(parser.value(pageOption)));
        page = pages.at(index).toObject();
    }

    // Handled before the page size is worked out because the order is taken from the page's
    // elements alone. The size options and --compact therefore have no effect here, not even when
    // their values are invalid.
    if (parser.isSet(readingOrderOption)) {
        QTextStream out(stdout);
        for (const LayoutWord &w : ReadingOrder::pageWords(PageJson::elements(page)))
            out << w.parNumber << '\t' << w.wordNumber << '\t' << w.str << '\n';
        return 0;
    }

    // The last resort is 1000 x 1000; a size given on the command line replaces whatever is found
    // here.
    QSizeF size = PageJson::pageSize(page, QSizeF(1000, 1000));
    // Giving either option makes both necessary: with --width 800 alone, the height is an empty
    // string, its conversion fails and the run stops with the message. Zero and negative sizes are
    // refused the same way.
    if (parser.isSet(widthOption) || parser.isSet(heightOption)) {
        bool okW = false;
        bool okH = false;
        const double w = parser.value(widthOption).toDouble(&okW);
        const double h = parser.value(heightOption).toDouble(&okH);
        if (!okW || !okH || w <= 0 || h <= 0)
            return fail(QStringLiteral("--width and --height need positive numbers, together"));
        size = QSizeF(w, h);
    }

    // The size passed here is the displayed size in pixels, so the same page gives different boxes
    // for different --width and --height values.
    const PageLayout layout = PageLayouter::runOcrDataComputations(PageJson::elements(page), size);
    const QJsonDocument out(PageJson::linesToJson(layout));
    QTextStream(stdout) << out.toJson(parser.isSet(compactOption) ? QJsonDocument::Compact
                                                                  : QJsonDocument::Indented);
    return 0;
}
