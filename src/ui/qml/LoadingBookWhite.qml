import QtQuick

// The white page-turning book that request buttons show while they wait.
AnimatedImage {
    objectName: "loadingBookWhite"
    property real size: 25
    source: "qrc:/assets/images/loading_book_white.gif"
    height: size
    width: size
    fillMode: Image.PreserveAspectFit
    playing: visible
}
