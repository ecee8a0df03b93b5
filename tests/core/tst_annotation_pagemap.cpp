/*
 * Checks the grouping of annotations by page and the temporary tokens. The grouping answers with
 * indexes into the caller's list, so that list must keep its order for as long as the result is
 * used. Temporary tokens are decimal numbers below a limit, recognised by their form alone.
 */
#include "core/annotation/AnnotationPageMap.h"
#include "core/annotation/TemporaryToken.h"

#include <QRandomGenerator>
#include <QTest>

using namespace pagora::core;

namespace {
AnnotationEntry entry(const QString &token, const QString &type, std::optional<int> page)
{
    return AnnotationEntry{token, type, page};
}
} // namespace

class TestAnnotationPageMap : public QObject
{
    Q_OBJECT
private slots:
    void groupsByPage()
    {
        const QList<AnnotationEntry> entries{
            entry("a", "highlight", 4),
            entry("", "highlight", 1),      // no token: dropped
            entry("b", "bookmark", 2),
            entry("c", "underline", 2),
            entry("d", "shape", std::nullopt), // no page: first in order, on no page
            entry("e", "highlight", 4),
        };
        const AnnotationPageMap map = AnnotationPageMap::build(entries);
        // Indexes keep their place in the input although entry 1 is dropped: 4 has no page and
        // comes first, then 2 and 3 from page 2, then 0 and 5 from page 4.
        QCOMPARE(map.order, (QList<int>{4, 2, 3, 0, 5}));
        // Bookmarks are keyed by the page number as text and stay out of the page lists, which is
        // why page 2 below holds index 3 only.
        QCOMPARE(map.bookmarks, (QMap<QString, QString>{{"2", "b"}}));
        QCOMPARE(map.pages.keys(), (QList<int>{2, 4}));
        QCOMPARE(map.pages.value(2), (QList<int>{3}));
        QCOMPARE(map.pages.value(4), (QList<int>{0, 5}));
    }

    void bookmarksOutsidePages()
    {
        const QList<AnnotationEntry> all{entry("a", "highlight", 1), entry("b", "bookmark", 2),
                                         entry("c", "bookmark", 3)};
        // A bookmark made while the book is open sits in its page list too.
        QCOMPARE(AnnotationPageMap::bookmarksOutsidePages({"a", "c"}, all), (QList<int>{1}));
        QCOMPARE(AnnotationPageMap::bookmarksOutsidePages({}, all), (QList<int>{1, 2}));
    }

    void temporaryTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("temporary");
        // The limit falls between six and seven digits: 999999 still looks temporary and 1000000
        // does not.
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("six digits") << "999999" << true;
        QTest::newRow("seven digits") << "1000000" << false;
        QTest::newRow("service token") << "an-7f3c" << false;
        QTest::newRow("empty") << "" << false;
    }
    void temporaryTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, temporary);
        QCOMPARE(TemporaryToken::looksTemporary(token), temporary);
    }

    void madeTokensAreInRangeAndAvoidTaken()
    {
        // A fixed seed makes the 200 draws repeat from run to run, while the growing set forces
        // each new token to differ from all earlier ones.
        QRandomGenerator gen(7);
        QSet<QString> taken;
        for (int i = 0; i < 200; ++i) {
            const QString t = TemporaryToken::make(gen, taken);
            bool ok = false;
            const int n = t.toInt(&ok);
            QVERIFY(ok);
            QVERIFY(n >= 0 && n < TemporaryToken::kLimit);
            QVERIFY(!taken.contains(t));
            QVERIFY(TemporaryToken::looksTemporary(t));
            taken.insert(t);
        }
        // Same seed, first token taken: the next draw differs.
        QRandomGenerator a(11), b(11);
        // Both generators would draw the same first number, so only the check against the taken
        // set can make the second token differ.
        const QString first = TemporaryToken::make(a);
        QVERIFY(TemporaryToken::make(b, {first}) != first);
    }
};

QTEST_APPLESS_MAIN(TestAnnotationPageMap)
#include "tst_annotation_pagemap.moc"
