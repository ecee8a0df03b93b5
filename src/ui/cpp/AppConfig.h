#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pagora::ui {

// Window-relative sizes: appWidth(x) is x hundredths of the window width. The application
// binds windowWidth/windowHeight to its window; until then the start size 680 x 900 holds.
class AppConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowHeightChanged)
    // Cover-grid columns for the current window width.
    Q_PROPERTY(int columns READ columns NOTIFY windowWidthChanged)
    // Width at which the reader switches between its narrow and wide layout.
    Q_PROPERTY(double wideBreakpoint READ wideBreakpoint CONSTANT)

public:
    explicit AppConfig(QObject *parent = nullptr);

    double windowWidth() const { return m_width; }
    double windowHeight() const { return m_height; }
    void setWindowWidth(double w);
    void setWindowHeight(double h);
    int columns() const;
    double wideBreakpoint() const { return 650; }

    Q_INVOKABLE double appWidth(double x) const { return m_width / 100.0 * x; }
    Q_INVOKABLE double appHeight(double x) const { return m_height / 100.0 * x; }
    // Grid rule for any width (7/6/5/4/3/2 columns).
    Q_INVOKABLE int coverColumns(double width) const;
    // Size of one cover tile for a given available width and column count.
    Q_INVOKABLE double tileWidth(double width, int columns) const;
    Q_INVOKABLE double tileHeight(double tileWidth) const;

signals:
    void windowWidthChanged();
    void windowHeightChanged();

private:
    double m_width = 680;
    double m_height = 900;
};

} // namespace pagora::ui
