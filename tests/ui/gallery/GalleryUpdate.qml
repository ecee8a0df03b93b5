import QtQuick
GalleryDialogs { anchors.fill: parent; which: "update" }
