import QtQuick
import Pagora.Ui

EmptyList { anchors.fill: parent }
