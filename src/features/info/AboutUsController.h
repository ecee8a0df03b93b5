#pragma once

#include "features/info/StaffModel.h"
#include "shell/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The about screen: the staff list and the grid's column count for a window width.
class AboutUsController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(pagora::info::StaffModel *staffList READ staffList CONSTANT)

public:
    explicit AboutUsController(QObject *parent = nullptr);

    StaffModel *staffList() const { return m_staff; }

    // 7 above 1400, 6 above 1200, 5 above 960, 4 above 650, 3 above 550, else 2.
    Q_INVOKABLE static int columnsFor(int width);

private:
    StaffModel *m_staff;
};

} // namespace pagora::info
