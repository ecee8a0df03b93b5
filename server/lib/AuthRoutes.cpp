/*
 * Registers the public endpoints for signing in, creating an account, resetting a password,
 * recording a device and asking whether the client version is still supported. Registration and
 * password reset take two requests: phone/verify hands out a tracking code, which the client sends
 * back with the one-time code. Login, registration and reset all finish in answerSignedIn(), so
 * they give the client the same answer. Handlers check their input step by step and return as soon
 * as one check has written a refusal.
 */
#include "lib/AuthRoutes.h"

#include "lib/Accounts.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/PhoneNumber.h"
#include "lib/SignInThrottle.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"
#include "lib/TimeText.h"
#include "lib/UserJson.h"

#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <string>

namespace pagora::store {

namespace {

const QString wrongCredentials = QStringLiteral("شماره موبایل یا کلمه عبور اشتباه است");
// Also sent when a valid code belongs to a different number than the one in the registration
// request.
const QString wrongCode = QStringLiteral("کد تایید وارد شده صحیح نیست");
const QString expiredCode = QStringLiteral("کد تایید منقضی شده است، دوباره درخواست کنید");
const QString badPhone = QStringLiteral("شماره موبایل معتبر نیست");
const QString shortPassword = QStringLiteral("کلمه عبور باید حداقل ۶ کاراکتر باشد");

// Accepts a value sent as text or as a number, so a code given as 12345 or "12345" reads the same.
// A number loses its fraction; a missing key or another JSON type gives an empty string, which
// callers treat as not supplied. Passwords are not read through here, because trimming would
// change them.
QString field(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString().trimmed();
}

// Checks nothing itself: the caller must already have verified the password or the one-time code,
// as this issues a token for whatever user id it gets.
void answerSignedIn(Exchange &ex, StoreContext &ctx, qint64 userId)
{
    const QString token = ctx.accounts.issueToken(userId);
    HttpReply::json(ex.res, QJsonObject{{QStringLiteral("auth"), token},
                                        {QStringLiteral("user"), UserJson::profile(ctx.db, userId)}});
}

// On false the refusal is already written to the response, so the caller must return without
// answering again. On true the phone is the one the code was issued for, and the code is used up,
// so a second call with the same code will not succeed.
bool codeAccepted(Exchange &ex, StoreContext &ctx, const QJsonObject &body, QString *phone)
{
    const QString tracking = field(body, "tracking_code");
    const QString code = field(body, "code");
    switch (ctx.accounts.checkCode(tracking, code, phone)) {
    case Accounts::CodeResult::Ok:
        return true;
    case Accounts::CodeResult::Expired:
        HttpReply::unprocessable(ex.res, expiredCode);
        return false;
    // Leaves the switch for the refusal below it, so a result without its own case would be
    // refused as well, not accepted.
    case Accounts::CodeResult::Wrong:
        break;
    }
    HttpReply::unprocessable(ex.res, wrongCode);
    return false;
}

} // namespace

// The handlers hold ctx by reference, so it must outlive the router's use of them.
void AuthRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;

    // Held by shared pointer and captured by value: it outlives this function, and all login
    // requests count against the same throttle.
    auto throttle = std::make_shared<SignInThrottle>();
    router.add(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), A::Public, [&ctx, throttle](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString phone = PhoneNumber::clientForm(body.value(QLatin1String("username")));
        const QString password = body.value(QLatin1String("password")).toString();
        std::chrono::seconds retryAfter{0};
        // Asked before the password is looked at, so a blocked number is turned away even with the
        // right password. An unusable phone has no key to count under; it skips the throttle and
        // is refused below as wrong credentials.
        if (!phone.isEmpty() && !throttle->allowed(phone, &retryAfter)) {
            // Rounds a wait of 0 seconds up to 1, since 0 would invite the client to retry at
            // once; 42 stays 42.
            ex.res.set_header("Retry-After", std::to_string(std::max<long long>(1, retryAfter.count())));
            return HttpReply::message(ex.res, 429, QStringLiteral("تلاش‌های ناموفق بسیار بود؛ کمی بعد دوباره امتحان کنید"));
        }
        const qint64 userId = phone.isEmpty() ? 0 : ctx.accounts.userForPhone(phone);
        // An id of 0 means no account. Unknown numbers and wrong passwords get the same text and
        // both count as failures, so this answer does not tell them apart.
        if (userId == 0 || !ctx.accounts.checkPassword(userId, password)) {
            if (!phone.isEmpty())
                throttle->failed(phone);
            return HttpReply::unprocessable(ex.res, wrongCredentials);
        }
        // The phone cannot be empty here, because an empty one gave user id 0 and was refused
        // above.
        throttle->succeeded(phone);
        answerSignedIn(ex, ctx, userId);
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/auth/phone/verify"), A::Public, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString phone = PhoneNumber::clientForm(body.value(QLatin1String("phone")));
        if (phone.isEmpty())
            return HttpReply::unprocessable(ex.res, badPhone);
        // No account lookup happens here, since the same request serves new users registering and
        // existing ones resetting a password. The reply carries the tracking code but not the
        // one-time code.
        const QString tracking = ctx.accounts.startVerification(phone);
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("phone"), phone},
                                            {QStringLiteral("tracking_code"), tracking}});
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/auth/register"), A::Public, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString name = field(body, "fullname");
        const QString password = body.value(QLatin1String("password")).toString();
        const QString sentPhone = PhoneNumber::clientForm(body.value(QLatin1String("phone")));
        // Name, password and phone are checked before the code, because a successful code check
        // uses it up; a password that is too short should not cost the user a new code.
        if (name.isEmpty())
            return HttpReply::unprocessable(ex.res, QStringLiteral("نام و نام خانوادگی را وارد نمایید"));
        if (password.size() < 6)
            return HttpReply::unprocessable(ex.res, shortPassword);
        if (sentPhone.isEmpty())
            return HttpReply::unprocessable(ex.res, badPhone);
        // Filled from the code's own record, not from the request body.
        QString phone;
        if (!codeAccepted(ex, ctx, body, &phone))
            return;
        // The code was sent to one number; the account is made for that number only.
        if (sentPhone != phone)
            return HttpReply::unprocessable(ex.res, wrongCode);
        if (ctx.accounts.userForPhone(phone) != 0)
            return HttpReply::unprocessable(ex.res, QStringLiteral("این شماره موبایل قبلا ثبت نام کرده است"));
        const qint64 userId = ctx.accounts.createUser(phone, name, password);
        if (userId == 0)
            return HttpReply::message(ex.res, 500, QStringLiteral("could not create the account"));
        answerSignedIn(ex, ctx, userId);
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/auth/reset-password"), A::Public, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString password = body.value(QLatin1String("password")).toString();
        if (password.size() < 6)
            return HttpReply::unprocessable(ex.res, shortPassword);
        QString phone;
        if (!codeAccepted(ex, ctx, body, &phone))
            return;
        // The account is found through the number the code was issued for; a phone in the request
        // body is not read. A number without an account is noticed only after the code is spent.
        const qint64 userId = ctx.accounts.userForPhone(phone);
        if (userId == 0)
            return HttpReply::unprocessable(ex.res, QStringLiteral("حسابی با این شماره موبایل پیدا نشد"));
        // The new password is stored before the token is issued, and the user is signed in without
        // a separate login.
        ctx.accounts.setPassword(userId, password);
        answerSignedIn(ex, ctx, userId);
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/auth/devices"), A::Public, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString macId = field(body, "mac_id");
        // mac_id is the key of the device row, so a blank one would make unrelated devices share a
        // single row.
        if (macId.isEmpty() || macId.size() > 200)
            return HttpReply::unprocessable(ex.res, QStringLiteral("شناسه دستگاه معتبر نیست"));
        const QString now = TimeText::nowIso();
        const QString type = field(body, "type");
        // Held until the handler ends, so the row read back is the one just written, with no other
        // holder of this mutex changing it in between.
        std::lock_guard lock(ctx.db.mutex());
        // A known mac_id updates its existing row. created_at is left out of the update list, so
        // it keeps the time of the first report while updated_at moves on.
        ctx.db.exec(QStringLiteral("INSERT INTO devices(mac_id, type, screen, app_version, model, created_at, updated_at) "
                                   "VALUES(?,?,?,?,?,?,?) ON CONFLICT(mac_id) DO UPDATE SET type = excluded.type, "
                                   "screen = excluded.screen, app_version = excluded.app_version, "
                                   "model = excluded.model, updated_at = excluded.updated_at"),
                    {macId, type, field(body, "screen"), field(body, "app_version"), field(body, "model"), now, now});
        // Read back because the id and the original created_at are known only to the table when
        // the device was already there.
        const Row d = ctx.db.one(QStringLiteral("SELECT * FROM devices WHERE mac_id = ?"), {macId});
        const QString created = d.value(QStringLiteral("created_at")).toString();
        HttpReply::json(ex.res, QJsonObject{
            {QStringLiteral("id"), d.value(QStringLiteral("id")).toLongLong()},
            {QStringLiteral("mac_id"), macId},
            {QStringLiteral("type"), d.value(QStringLiteral("type")).toString()},
            {QStringLiteral("screen"), d.value(QStringLiteral("screen")).toString()},
            {QStringLiteral("app_version"), d.value(QStringLiteral("app_version")).toString()},
            {QStringLiteral("model"), d.value(QStringLiteral("model")).toString()},
            {QStringLiteral("os_version"), QString()},
            {QStringLiteral("created_at"), created},
            {QStringLiteral("updated_at"), d.value(QStringLiteral("updated_at")).toString()},
            {QStringLiteral("client_id"), 1},
            {QStringLiteral("client"), QJsonObject{{QStringLiteral("id"), 1},
                                                   {QStringLiteral("platform"), type},
                                                   {QStringLiteral("version"), d.value(QStringLiteral("app_version")).toString()},
                                                   {QStringLiteral("created_at"), created},
                                                   {QStringLiteral("updated_at"), created}}}});
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/get/version"), A::Public, [&ctx](Exchange &ex) {
        // The state is free text that the admin route can set. "required" and "not required" have
        // a message; any other value is passed on with an empty message and a min_version of 1.
        const QString state = ctx.versionState();
        QString message;
        if (state == QLatin1String("required"))
            message = QStringLiteral("این نسخه از پاگورا دیگر پشتیبانی نمی شود. لطفا نسخه جدید را نصب کنید.");
        else if (state == QLatin1String("not required"))
            message = QStringLiteral("نسخه جدید پاگورا منتشر شده است.");
        const QString kind = ex.query("type");
        QJsonObject answer{{QStringLiteral("state"), state},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("min_version"), state == QLatin1String("required") ? 100000 : 1},
                           {QStringLiteral("update_url"), ex.base + QStringLiteral("/bookstore")}};
        // Repeats the message under a key named after the client's type: type=abc adds
        // "abc_message". The name comes from the request, so its length is capped; at 40
        // characters or more the extra key is left out and the rest of the answer is unchanged.
        if (!kind.isEmpty() && kind.size() < 40)
            answer.insert(kind + QStringLiteral("_message"), message);
        HttpReply::json(ex.res, answer);
    });
}

} // namespace pagora::store
