import QtQuick
import QtQuick.Controls
import Pagora.Shell

// The on-screen mirror of a Navigator: every change of the navigator's stack is replayed here,
// so C++ stays the one place that decides where the user is.
StackView {
    id: stack

    // The navigator to mirror; the application's one unless a screen hosts its own.
    property Navigator navigator: Routing.root

    // What a screen is created with: its route's controller, when the route names one (the
    // screen then declares `required property <Type> controller`).
    function initialProperties(route) {
        return route.controller ? { controller: route.controller } : {}
    }

    // A screen keeps its controller until it is gone itself: after its route has left it still
    // slides out, and must not read a controller deleted meanwhile.
    function held(screen, route) {
        if (screen && route.controller)
            Registry.keepWhile(route.controller, screen)
        return screen
    }

    function rebuild() {
        stack.clear(StackView.Immediate)
        const routes = navigator ? navigator.routes() : []
        for (let i = 0; i < routes.length; ++i)
            stack.held(stack.push(routes[i].screen, stack.initialProperties(routes[i]), StackView.Immediate), routes[i])
    }

    function sync(keep, pushed) {
        const hasPush = pushed !== undefined && pushed.screen !== undefined
        if (hasPush && keep > 0 && keep === stack.depth - 1) {
            stack.held(stack.replace(stack.currentItem, pushed.screen, stack.initialProperties(pushed)), pushed)
        } else if (hasPush && keep === 0 && stack.depth > 0) {
            stack.held(stack.replace(null, pushed.screen, stack.initialProperties(pushed)), pushed)
        } else {
            if (keep < stack.depth) {
                if (keep === 0)
                    stack.clear()
                else
                    stack.pop(stack.get(keep - 1))
            }
            if (hasPush)
                stack.held(stack.push(pushed.screen, stack.initialProperties(pushed)), pushed)
        }
        // A screen that failed to load leaves the two stacks apart: start over from the navigator.
        if (navigator && stack.depth !== navigator.depth)
            rebuild()
    }

    Component.onCompleted: rebuild()

    Connections {
        target: stack.navigator
        function onStackChanged(keep, pushed) { stack.sync(keep, pushed) }
    }
}
