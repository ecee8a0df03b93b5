#pragma once

#include "shell/BaseController.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <QtQml/qqmlregistration.h>

namespace pagora::auth {

// The one-time code screen of registration and password reset. It sends the code through the
// form controller still registered under it (whose command holds the tracking code), counts down
// 120 s before a new code may be asked for, and keeps the typed code after a refusal.
class OTPController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/OTP\" route")
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString screenType READ screenType CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString phoneTail READ phoneTail CONSTANT)
    Q_PROPERTY(QString phoneHead READ phoneHead CONSTANT)
    Q_PROPERTY(bool isRegister READ isRegister CONSTANT)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY canResendChanged)

public:
    static constexpr int kCodeLength = 6;
    static constexpr int kResendSeconds = 120;

    explicit OTPController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    QString code() const { return m_code; }
    // Takes typed or pasted text: Persian digits become Latin, anything else is dropped, at most
    // six digits are kept. The sixth digit sends the code.
    void setCode(const QString &text);
    QString screenType() const { return m_screenType; }
    QString phone() const { return m_phone; }
    QString phoneTail() const;
    QString phoneHead() const;
    bool isRegister() const { return m_screenType == QLatin1String("Register"); }
    int secondsLeft() const { return m_secondsLeft; }
    bool canResend() const { return m_canResend; }

    Q_INVOKABLE void clear() { setCode(QString()); }
    // Asks for a new code (only once the count is over) and starts a new count.
    Q_INVOKABLE void resendCode();
    // Sends the complete code (nothing while one is under way or the code is short).
    void submit();
    // Outcome of the last code sent: none yet, accepted or refused.
    bool hasResult() const { return m_lastResult.has_value(); }
    bool lastResult() const { return m_lastResult.value_or(false); }
    int submissions() const { return m_submissions; }

signals:
    void codeChanged();
    void submitted(bool accepted);
    void secondsLeftChanged();
    void canResendChanged();

private:
    void startTimer();
    void stopTimer();
    void tick();
    void setSecondsLeft(int seconds);
    void setCanResend(bool can);

    QString m_code;
    QString m_screenType;
    QString m_phone;
    int m_secondsLeft = kResendSeconds;
    bool m_canResend = false;
    int m_timerId = 0;
    std::optional<bool> m_lastResult;
    int m_submissions = 0;
};

} // namespace pagora::auth
