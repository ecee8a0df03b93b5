// pagora-bookgen --out DIR [--small]: renders the demo catalogue that pagora-store serves.
#include "generator/CatalogueGenerator.h"
#include "generator/GuiSupport.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

// Exit codes: 2 when --out is missing, 1 when the generator fails, 0 once the catalogue is
// written.
int main(int argc, char **argv)
{
    // Held in a variable because the parser and the generator need a live application object until
    // main returns.
    auto app = pagora::storegen::GuiSupport::createApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagora-bookgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the demo book catalogue of pagora-store."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Catalogue folder."), QStringLiteral("DIR"));
    const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("Three short books only."));
    parser.addOption(out);
    parser.addOption(small);
    // Ends the program itself on --help or an unknown option, so nothing below runs in those
    // cases.
    parser.process(*app);

    QTextStream err(stderr);
    if (!parser.isSet(out)) {
        err << "pagora-bookgen: --out DIR is required\n";
        return 2;
    }
    // Started after parsing, so the time reported at the end covers the catalogue generation
    // alone.
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!pagora::storegen::generateCatalogue(parser.value(out), parser.isSet(small), &error)) {
        err << "pagora-bookgen: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "catalogue ready in " << parser.value(out) << " (" << timer.elapsed() << " ms)\n";
    return 0;
}
