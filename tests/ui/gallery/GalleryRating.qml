import QtQuick
GalleryDialogs { anchors.fill: parent; which: "rating" }
