// The profile editor against pagora-store: the tab from "index", the buffers, validation of the
// postal code and the email, what the update sends (a cleared picker as null), the lookups and
// the picture upload with its failures.

#include "tst_profile_support.h"

#include "features/profile/AutoCompleteProvider.h"
#include "features/profile/EditProfileControlles.h"
#include "features/profile/LookupRepositoryImp.h"
#include "features/profile/PicturePreparation.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "support/MiniHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

using namespace pagora;
using profile::EditProfileControlles;

namespace {

// The file lives in the caller's temporary directory and is deleted with it, so that directory
// must outlast the upload.
QString writePicture(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x99, 0xcc));
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// A test begins signed out and signs in itself when it needs a profile. The order is sign in, then
// editor(), because the editor takes its buffers from the profile when it is initialised.
class TestEditProfile : public QObject
{
    Q_OBJECT

private:
    test::ProfileFixture f;

    // Stands in for the route, which initialises the editor it binds. Called without a signed-in
    // user it gives an editor in the Error state.
    std::unique_ptr<EditProfileControlles> editor()
    {
        auto c = std::make_unique<EditProfileControlles>();
        c->runInit();
        return c;
    }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void opensOnTheTabOfIndex_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<int>("tab");
        QTest::newRow("none") << QVariant() << 0;
        QTest::newRow("1: address") << QVariant(1) << 1;
        QTest::newRow("2: education") << QVariant(2) << 2;
        // An index beyond the last tab falls back to the first one; it is not cut down to 2.
        QTest::newRow("out of range") << QVariant(7) << 0;
    }
    void opensOnTheTabOfIndex()
    {
        QFETCH(QVariant, index);
        QFETCH(int, tab);
        QVERIFY(f.signIn());
        auto c = editor();
        c->openOnTab(index);
        QCOMPARE(c->currentTab(), tab);
    }

    void routeHandsTheEditorItsTab()
    {
        // The route line binds the editor and opens it on the argument's tab: 1 is the address.
        QVERIFY(f.signIn());
        shell::Navigator *navigator = shell::Navigator::instance();
        QVERIFY(navigator->pushNamed(QStringLiteral("/EditProfile"), {{shell::RouteArgs::index, 1}}));
        // The last entry is the top of the stack, the route just pushed.
        const QVariantMap top = navigator->routes().last().toMap();
        QCOMPARE(top.value(QStringLiteral("name")).toString(), QStringLiteral("/EditProfile"));
        // The route entry carries its controller as a plain QObject pointer. The cast gives null
        // for any other class, which the next check catches; the test does not own the object.
        auto *editor = qobject_cast<EditProfileControlles *>(top.value(QStringLiteral("controller")).value<QObject *>());
        QVERIFY(editor);
        QCOMPARE(editor->currentTab(), 1);
        // The test never called runInit, so Ready shows that the route did.
        QCOMPARE(editor->screenState(), EditProfileControlles::Ready);
    }

    void buffersComeFromTheProfile()
    {
        QVERIFY(f.signIn());
        auto c = editor();
        QCOMPARE(c->screenState(), EditProfileControlles::Ready);
        QVERIFY(!c->pictureLoading());
        const QJsonObject profile = f.auth()->profileJson();
        QCOMPARE(c->firstName(), profile.value(QLatin1String("user")).toObject().value(QLatin1String("firstname")).toString());
        // The field shows the local form: the first two characters of the normalised number are
        // dropped and a 0 takes their place.
        QCOMPARE(c->phoneText(), QStringLiteral("0") + test::StoreProcess::demoPhoneNormalised().mid(2));
    }

    // No signIn here, so there is no profile to fill the buffers from.
    void withoutAProfileTheScreenShowsItsError()
    {
        auto c = editor();
        QCOMPARE(c->screenState(), EditProfileControlles::Error);
    }

    // An empty message means the input is accepted. The expected texts end in a blank because the
    // toasts do.
    void validation_data()
    {
        QTest::addColumn<QString>("postal");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        const QString shortCode = QStringLiteral("کد پستی کمتر از ۱۰ رقم وارد شده است ");
        const QString badEmail = QStringLiteral("ایمیل وارد شده معتبر نمی باشد ");
        QTest::newRow("9 digits") << QStringLiteral("123456789") << QString() << shortCode;
        QTest::newRow("10 digits") << QStringLiteral("1234567890") << QString() << QString();
        // Only a number that is too short is refused. Text that is no number passes, and so does
        // an empty field.
        QTest::newRow("letters") << QStringLiteral("abcde") << QString() << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        // Ten characters, but a leading zero adds nothing to a number: it counts as 123456789,
        // which has nine digits.
        QTest::newRow("10 digits starting with 0") << QStringLiteral("0123456789") << QString() << shortCode;
        QTest::newRow("empty email") << QStringLiteral("1234567890") << QString() << QString();
        // An address needs an @, a dot somewhere after it and letters behind that dot. An empty
        // one is accepted, since the field may be left blank.
        QTest::newRow("no dot after @") << QString() << QStringLiteral("user@mail") << badEmail;
        QTest::newRow("dot and letters") << QString() << QStringLiteral("user@mail.com") << QString();
        QTest::newRow("no @") << QString() << QStringLiteral("user.mail.com") << badEmail;
        QTest::newRow("digits after the dot") << QString() << QStringLiteral("user@mail.123") << badEmail;
        // Both fields are wrong, yet one message is expected: the postal code is judged first and
        // the check ends there.
        QTest::newRow("short code first") << QStringLiteral("12") << QStringLiteral("bad") << shortCode;
    }
    void validation()
    {
        QFETCH(QString, postal);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QVERIFY(f.signIn());
        auto c = editor();
        c->setPostalCode(postal);
        c->setEmail(email);
        QCOMPARE(c->validate(), message.isEmpty());
        // Comparing the whole list makes sure that valid input brings no toast and invalid input
        // exactly one.
        QCOMPARE(f.toasts, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void updateSendsTheBuffersAndAClearedPickerAsNull()
    {
        // A recording service answers the update with the profile it got.
        test::MiniHttpServer server;
        QVERIFY(server.start());
        // The handler below captures this by reference, so it can be filled after signing in and
        // the answer still carries the finished profile.
        QJsonObject profile;
        server.setHandler([&](const test::MiniHttpServer::Request &request) {
            test::MiniHttpServer::Response response;
            response.body = QJsonDocument(profile).toJson();
            Q_UNUSED(request);
            return response;
        });
        // Signing in has to happen while the base address is still the store's; the recording
        // server knows nothing but its one answer.
        QVERIFY(f.signIn());
        profile = f.auth()->profileJson();
        auto c = editor();
        // Chosen first and then cleared, so that the city has a value to lose and the update has
        // to say that it is gone.
        c->choose(EditProfileControlles::City, QStringLiteral("مشهد"), QStringLiteral("city-2"));
        c->clearChoice(EditProfileControlles::City);
        c->choose(EditProfileControlles::Degree, QStringLiteral("کارشناسی"), QStringLiteral("degree-3"));
        c->setFirstName(QStringLiteral("مریم"));
        // Letters pass validation, as the "letters" row shows, so the save goes through to the
        // request.
        c->setPostalCode(QStringLiteral("abc"));
        net::ServiceContext::instance().setBaseAddress(server.baseUrl());
        const bool saved = test::await(c->save());
        // Set back before the result is checked: a failing QVERIFY leaves the function at once,
        // and the next test would otherwise talk to a server that no longer exists.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QVERIFY(saved);
        const test::MiniHttpServer::Request &put = server.requests().first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.target, QByteArray("/profile"));
        const QJsonObject body = QJsonDocument::fromJson(put.body).object();
        const QJsonObject user = body.value(QLatin1String("user")).toObject();
        // The key must be there and hold null. A missing key reads as undefined, and would not
        // tell the service that the city was cleared.
        QVERIFY(user.contains(QLatin1String("city")) && user.value(QLatin1String("city")).isNull());
        // A choice is sent as an object, and its token is the value that was handed to choose.
        QCOMPARE(user.value(QLatin1String("degree")).toObject().value(QLatin1String("token")).toString(), QStringLiteral("degree-3"));
        QCOMPARE(user.value(QLatin1String("firstname")).toString(), QStringLiteral("مریم"));
        // Letters are sent as typed.
        QCOMPARE(body.value(QLatin1String("postal_code")).toString(), QStringLiteral("abc"));
        QVERIFY(f.toasts.contains(shell::Translate::instance()->text(QStringLiteral("SuccessProgress")) + u' '));
    }

    // The same save against the real store: the service's answer has to reach both the profile in
    // memory and the copy in the settings.
    void updateOnTheServiceChangesTheProfile()
    {
        QVERIFY(f.signIn());
        auto c = editor();
        c->setLastName(QStringLiteral("رضایی"));
        c->setPostalCode(QStringLiteral("1234567890"));
        c->choose(EditProfileControlles::City, QStringLiteral("مشهد"), QStringLiteral("city-2"));
        QVERIFY(test::await(c->save()));
        QVERIFY(!c->isLoading());
        const QJsonObject profile = f.auth()->profileJson();
        QCOMPARE(profile.value(QLatin1String("postal_code")).toString(), QStringLiteral("1234567890"));
        QCOMPARE(profile.value(QLatin1String("user")).toObject().value(QLatin1String("city")).toObject()
                     .value(QLatin1String("token")).toString(),
                 QStringLiteral("city-2"));
        // The saved copy under "UserInfo" must follow too, or the old postal code would be what is
        // read from the settings later.
        QCOMPARE(storage::SettingsStore::instance()->value(QStringLiteral("UserInfo")).toMap().value(QStringLiteral("postal_code")).toString(),
                 QStringLiteral("1234567890"));
    }

    void refusedUpdateSaysSo()
    {
        QVERIFY(f.signIn());
        auto c = editor();
        // Forced after signing in and opening the editor, so that the save is what meets the 422.
        QVERIFY(f.store->forceStatus(QStringLiteral("/profile"), 422, 1));
        QVERIFY(!test::await(c->save()));
        // The busy flag must fall after a failure as well as after a success.
        QVERIFY(!c->isLoading());
        // The user is told (the service's own 422 message, or our own text when it sends none), and
        // nothing says it was saved.
        QVERIFY(!f.toasts.isEmpty());
        QVERIFY(!f.toasts.join(QString()).contains(shell::Translate::instance()->text(QStringLiteral("SuccessProgress"))));
    }

    // The text need not be the start of a name: "ارشد" and "شریف" find names that end with them.
    // An empty "first" means that no row is expected.
    void lookups_data()
    {
        QTest::addColumn<int>("picker");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("city") << int(EditProfileControlles::City) << QStringLiteral("مشه") << QStringLiteral("مشهد");
        QTest::newRow("degree") << int(EditProfileControlles::Degree) << QStringLiteral("ارشد") << QStringLiteral("کارشناسی ارشد");
        QTest::newRow("university") << int(EditProfileControlles::University) << QStringLiteral("شریف") << QStringLiteral("دانشگاه صنعتی شریف");
        QTest::newRow("nothing found") << int(EditProfileControlles::City) << QStringLiteral("ققققق") << QString();
    }
    void lookups()
    {
        QFETCH(int, picker);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QVERIFY(f.signIn());
        auto c = editor();
        // Each picker has its own provider; a value that is neither City nor Degree ends up at the
        // universities.
        profile::AutoCompleteProvider *options = picker == EditProfileControlles::City ? c->cityOptions()
                                                 : picker == EditProfileControlles::Degree ? c->degreeOptions()
                                                                                           : c->universityOptions();
        const QList<profile::NameAndValue> rows = test::await(options->suggest(text));
        // The provider keeps the rows it returned, so its count must agree with the list.
        QCOMPARE(options->count(), int(rows.size()));
        QVERIFY(!options->loading());
        if (first.isEmpty()) {
            QVERIFY(rows.isEmpty());
        } else {
            QVERIFY(!rows.isEmpty());
            QCOMPARE(rows.first().name, first);
            // The value is what choose takes along with the name, so a row without one could not
            // be saved.
            QVERIFY(!rows.first().value.isEmpty());
        }
    }

    // A failing service looks like a search without results: the await ends with an empty list,
    // and the provider keeps no rows.
    void failedLookupGivesAnEmptyList()
    {
        QVERIFY(f.signIn());
        auto c = editor();
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/cities"), 500));
        QVERIFY(test::await(c->cityOptions()->suggest(QStringLiteral("ت"))).isEmpty());
        QCOMPARE(c->cityOptions()->count(), 0);
    }

    void pictureUpload()
    {
        QVERIFY(f.signIn());
        auto c = editor();
        QTemporaryDir dir;
        const QString path = writePicture(dir, QStringLiteral("me.png"), 300, 200);
        const QString before = c->imagePath();
        QVERIFY(test::await(c->uploadPicture(QUrl::fromLocalFile(path))));
        QVERIFY(!c->pictureLoading());
        // The new path comes from the service and replaces the old one, while pickedPicture goes
        // on pointing to the local file that was chosen.
        QVERIFY(c->imagePath() != before);
        QVERIFY(c->imagePath().startsWith(QLatin1String("avatars/")));
        QCOMPARE(c->pickedPicture(), QUrl::fromLocalFile(path));
    }

    // The first two kinds are refused for the file itself; the third is a good picture that the
    // service turns down.
    void badPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a picture") << QStringLiteral("text") << QStringLiteral("فایل انتخاب شده تصویر نیست ");
        QTest::newRow("huge") << QStringLiteral("huge") << QStringLiteral("حجم تصویر انتخاب شده بیش از اندازه است ");
        QTest::newRow("service refuses") << QStringLiteral("refused") << QStringLiteral("بارگذاری تصویر انجام نشد ");
    }
    void badPictures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QVERIFY(f.signIn());
        auto c = editor();
        QTemporaryDir dir;
        QString path;
        if (kind == QLatin1String("text")) {
            // Named like a picture on purpose: the refusal has to come from the content and not
            // from the ending.
            path = dir.filePath(QStringLiteral("notes.png"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed and its buffer written out when the block ends, which is before
            // uploadPicture reads it.
            file.write("just some words, not a picture");
        } else if (kind == QLatin1String("huge")) {
            path = dir.filePath(QStringLiteral("huge.png"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused. The file holds no
            // picture either, so the message about its size also shows that size is judged before
            // content.
            QVERIFY(file.resize(profile::PicturePreparation::kMaxFileBytes + 1));
        } else {
            path = writePicture(dir, QStringLiteral("ok.png"), 50, 50);
            QVERIFY(f.store->forceStatus(QStringLiteral("/profile/upload/image"), 500, 1));
        }
        const QString before = c->imagePath();
        QVERIFY(!test::await(c->uploadPicture(QUrl::fromLocalFile(path))));
        QVERIFY(!c->pictureLoading());
        // After a failure the old picture stays and no picked file is left behind, so the screen
        // does not show a picture the service never took.
        QCOMPARE(c->imagePath(), before);
        QVERIFY(c->pickedPicture().isEmpty());
        // It is enough that the message is among the toasts; on failure all of them are printed,
        // separated by bars.
        QVERIFY2(f.toasts.contains(message), qPrintable(f.toasts.join(QLatin1Char('|'))));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestEditProfile)
#include "tst_edit_profile.moc"
