import QtQuick
import QtQuick.Controls
import Pagora.Ui

// The three dialogs, chosen by the "which" property (custom, rating, update).
Item {
    id: root
    property string which: "custom"
    CustomDialog {
        id: custom
        title: "آیا می‌خواهید از حساب کاربری خود خارج شوید؟"
        confirmText: "خروج"
    }
    RatingPopUp { id: rating }
    Component.onCompleted: {
        if (which === "custom") custom.open()
        else if (which === "rating") rating.open()
        else PgDialogs.showUpdateDialog(root, "بروز رسانی", "نسخه جدید پاگورا آماده است.",
                                        [{ text: "دریافت آخرین نسخه" }, { text: "فعلا نه" }])
    }
}
