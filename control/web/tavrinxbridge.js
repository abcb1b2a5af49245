// Gives every page the host opens TavrinXHost.create(element): a control laid
// over the element and a stand-in object whose every method call goes to the
// control by the name as written and returns a Promise of its result. Runs
// before the page's own scripts; the page may call at once, and calls made
// before the channel to the host is up wait and go out in call order.
(function () {
    "use strict";
    if (window.TavrinXHost)
        return;
    var bridge = null;          // the host's object, once the channel is up
    var outbox = [];            // messages written before that, in order
    var answers = {};           // call number -> {resolve, reject}
    var nextCall = 1;
    var controls = [];          // {number, element, shown}
    var laidOut = false;        // the page's inline scripts have all run

    function send(message) {
        if (bridge)
            message(bridge);
        else
            outbox.push(message);
    }

    function call(number, name, args) {
        var id = nextCall++;
        return new Promise(function (resolve, reject) {
            answers[id] = { resolve: resolve, reject: reject };
            send(function (b) { b.invoke(number, id, String(name), args); });
        });
    }

    function report(control) {
        var r = control.element.getBoundingClientRect();
        var shown = [r.left, r.top, r.width, r.height].join(",");
        if (shown === control.shown)
            return;
        control.shown = shown;
        send(function (b) { b.place(control.number, r.left, r.top, r.width, r.height); });
    }

    // The controls appear only after the page's own calls are sent, so that
    // they are stored and replayed when the control starts.
    function reportAll() {
        if (laidOut)
            controls.forEach(report);
    }

    window.TavrinXHost = {
        create: function (element) {
            var control = { number: controls.length + 1, element: element, shown: "" };
            controls.push(control);
            send(function (b) { b.create(control.number); });
            if (typeof ResizeObserver !== "undefined")
                new ResizeObserver(reportAll).observe(element);
            return new Proxy({}, {
                get: function (target, name) {
                    // Not a thenable, and what every object has (toString,
                    // valueOf, …) stays the object's own: only other names
                    // become calls.
                    if (typeof name !== "string" || name === "then")
                        return undefined;
                    if (name in Object.prototype)
                        return Reflect.get(target, name);
                    return function () {
                        return call(control.number, name, Array.prototype.slice.call(arguments));
                    };
                }
            });
        }
    };

    function started() {
        laidOut = true;
        reportAll();
    }
    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", started);
    else
        started();
    window.addEventListener("load", reportAll);
    window.addEventListener("resize", reportAll);
    window.addEventListener("scroll", reportAll, true);

    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.tavrinxBridge;
        bridge.answered.connect(function (id, result, error) {
            var answer = answers[id];
            if (!answer)
                return;
            delete answers[id];
            if (error)
                answer.reject(new Error(error));
            else
                answer.resolve(result === null ? undefined : result);
        });
        // A new document, told before anything else it sends: the host
        // drops the controls of the document before (a reload's included).
        bridge.begin();
        var waiting = outbox;
        outbox = [];
        waiting.forEach(function (message) { message(bridge); });
    });
})();
