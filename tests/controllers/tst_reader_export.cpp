// Export of the open book's annotations from the annotations tab: the file written, the marked text
// of a highlight as the words of its range in the page's reading order, pending ones marked.
#include "tst_reader_support.h"

#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "features/reader/annotations/ReaderAnnotationExport.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "records/AnnotaionModel.h"

#include <QFile>

using namespace pagora;
using pagora::reader::ReaderController;

namespace {

// Properties of a text mark that lies wholly in paragraph 0. Both ends are inclusive: range(0, 2)
// covers words 0, 1 and 2, and range(1, 1) is the single word 1.
QVariantMap range(int startWord, int endWord)
{
    return {{QStringLiteral("start"), QVariantMap{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), startWord}}},
            {QStringLiteral("end"), QVariantMap{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), endWord}}},
            {QStringLiteral("points"), QVariantList{}}};
}

// Annotation in its JSON shape, usable both as input to the controller and, through QJsonObject,
// as a record. `page` counts from zero. Colour and dates are fixed because no check here depends
// on them.
QVariantMap annotation(const QString &type, const QString &token, int page, const QVariantMap &properties,
                       const QString &note = {})
{
    QVariantMap a{{QStringLiteral("type"), type},
                  {QStringLiteral("token"), token},
                  {QStringLiteral("color"), QStringLiteral("#ffcc00")},
                  {QStringLiteral("page_index"), page},
                  {QStringLiteral("properties"), properties},
                  {QStringLiteral("created_at"), QStringLiteral("2026-01-01")},
                  {QStringLiteral("updated_at"), QStringLiteral("2026-01-01")}};
    // The user's note travels under "text". In the exported JSON, "text" holds the marked words
    // instead and the note moves to "note". Without a note the key is left out altogether.
    if (!note.isEmpty())
        a.insert(QStringLiteral("text"), note);
    return a;
}

} // namespace

class TestReaderExport : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

private slots:
    // When this fails, Qt Test runs none of the test functions, so they can rely on a started
    // store and a filled library.
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup()
    {
        // The account is a shared instance and a failing QVERIFY leaves a test at once, so going
        // back online belongs here: cleanup runs either way, and the next test starts connected.
        reader::ReaderAccount::instance()->setConnected(true);
        f.endTest();
    }

    void writesEveryKindWithTheMarkedWordsInReadingOrder()
    {
        ReaderController *reader = f.openBook(f.library.first());
        // Page 0 must be laid out because its words are read below, and the opening's own requests
        // must be done before the account goes offline.
        QVERIFY(f.waitFor([reader] {
            return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0)
                && reader->annotations()->pendingRequests() == 0;
        }));
        // Offline, so the pending add below stays pending.
        reader::ReaderAccount::instance()->setConnected(false);

        // The words of the first element of page 0 in the reader's own reading order.
        QStringList firstElement;
        // Takes the words line by line in the layout's order. The filter, paragraph 0 and word
        // number up to 2, selects what range(0, 2) marks on h-1.
        for (const QVariant &line : reader->layout()->linesByPage(0)) {
            for (const QVariant &w : line.toMap().value(QStringLiteral("words")).toList()) {
                const QVariantMap word = w.toMap();
                if (word.value(QStringLiteral("parNumber")).toInt() == 0 && word.value(QStringLiteral("wordNumber")).toInt() <= 2)
                    firstElement.append(word.value(QStringLiteral("str")).toString());
            }
        }
        // With a single word, a wrong order or separator in the export would go unnoticed.
        QVERIFY(firstElement.size() >= 2);

        // The same map is shown on the page and queued as an unsent addition, so both carry token
        // 424242.
        const QVariantMap pending = annotation(QStringLiteral("highlight"), QStringLiteral("424242"), 0, range(1, 1));
        reader->annotations()->createPagedAnnotations(
            {annotation(QStringLiteral("highlight"), QStringLiteral("h-1"), 0, range(0, 2), QStringLiteral("یادداشت یک")),
             pending,
             annotation(QStringLiteral("underline"), QStringLiteral("u-1"), 0, range(0, 0)),
             annotation(QStringLiteral("shape"), QStringLiteral("n-1"), 0,
                        {{QStringLiteral("start"), QVariantMap{}},
                         {QStringLiteral("end"), QVariantMap{}},
                         {QStringLiteral("points"), QVariantList{QVariantMap{{QStringLiteral("x"), 0.1}, {QStringLiteral("y"), 0.9}}}}},
                        QStringLiteral("یادداشت آزاد من")),
             annotation(QStringLiteral("bookmark"), QStringLiteral("b-1"), 1,
                        {{QStringLiteral("start"), QVariantList{}}, {QStringLiteral("end"), QVariantList{}}, {QStringLiteral("points"), QVariantList{}}})});
        const std::optional<records::AnnotaionModel> model = records::AnnotaionModel::fromJson(QJsonObject::fromVariantMap(pending));
        QVERIFY(model);
        // The queued addition must be stored before the export starts, or the export could miss
        // it.
        QFuture<bool> saved = reader::AnnotationSync::instance()->save(reader->bookToken(), std::nullopt,
                                                                       reader::PendingAnnotations::addOp(*model));
        QVERIFY(f.settle([&] { return saved.isFinished(); }));

        QTemporaryDir out;
        const QString jsonPath = out.filePath(QStringLiteral("notes.json"));
        QFuture<bool> json = reader->annotationExport()->write(jsonPath, QStringLiteral("json"));
        // QFuture::result() blocks until there is a result, so the future is first let finish with
        // events still running.
        QVERIFY(f.settle([&] { return json.isFinished(); }));
        QVERIFY(json.result());
        QFile file(jsonPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(doc.value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString(), reader->bookToken());
        QVERIFY(!doc.value(QStringLiteral("book")).toObject().value(QStringLiteral("title")).toString().isEmpty());
        const QJsonArray list = doc.value(QStringLiteral("annotations")).toArray();
        // Counted before the hash is built, since a repeated token would collapse into one entry
        // there. Lookup by token then keeps the checks independent of the list's order.
        QCOMPARE(list.size(), 5);
        QHash<QString, QJsonObject> byToken;
        for (const QJsonValue &v : list)
            byToken.insert(v.toObject().value(QStringLiteral("token")).toString(), v.toObject());
        QCOMPARE(byToken.value(QStringLiteral("h-1")).value(QStringLiteral("text")).toString(), firstElement.join(QLatin1Char(' ')));
        QCOMPARE(byToken.value(QStringLiteral("h-1")).value(QStringLiteral("note")).toString(), QStringLiteral("یادداشت یک"));
        // toBool() gives false for an absent key too, so the export may write false or leave
        // "pending" out.
        QVERIFY(!byToken.value(QStringLiteral("h-1")).value(QStringLiteral("pending")).toBool());
        QVERIFY(byToken.value(QStringLiteral("424242")).value(QStringLiteral("pending")).toBool());
        // Exported pages count from one: page_index 1 becomes page 2.
        QCOMPARE(byToken.value(QStringLiteral("b-1")).value(QStringLiteral("page")).toInt(), 2);
        QCOMPARE(byToken.value(QStringLiteral("n-1")).value(QStringLiteral("note")).toString(), QStringLiteral("یادداشت آزاد من"));

        const QString mdPath = out.filePath(QStringLiteral("notes.md"));
        QFuture<bool> md = reader->annotationExport()->write(mdPath, QStringLiteral("markdown"));
        QVERIFY(f.settle([&] { return md.isFinished(); }));
        QVERIFY(md.result());
        QFile mdFile(mdPath);
        QVERIFY(mdFile.open(QIODevice::ReadOnly));
        const QString markdown = QString::fromUtf8(mdFile.readAll());
        QVERIFY(markdown.startsWith(QStringLiteral("# ")));
        // The newline ends the number, so a heading for page 10, which starts with the same digit,
        // would not match.
        QVERIFY(markdown.contains(QStringLiteral("## صفحهٔ ۱\n")));
        QVERIFY(markdown.contains(QStringLiteral("در انتظار ارسال")));
        QVERIFY(markdown.contains(QStringLiteral("یادداشت: یادداشت یک")));
    }

    // A failed write must still finish its future, with false, and must not leave the exporter
    // marked as busy.
    void anUnwritableFileFails()
    {
        ReaderController *reader = f.openBook(f.library.first());
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }));
        // The parent folder does not exist, so the file cannot be created.
        QFuture<bool> written = reader->annotationExport()->write(QStringLiteral("/nonexistent-folder/x/notes.md"), QStringLiteral("markdown"));
        QVERIFY(f.settle([&] { return written.isFinished(); }));
        QVERIFY(!written.result());
        QVERIFY(!reader->annotationExport()->isExporting());
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderExport)
#include "tst_reader_export.moc"
