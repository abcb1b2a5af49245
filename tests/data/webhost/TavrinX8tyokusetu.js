// Direct printing: an empty placeholder, the control shows nothing.
(function () {
    var element = document.createElement("div");
    element.className = "TavrinX TavrinXDirect";
    document.currentScript.parentNode.insertBefore(element, document.currentScript.nextSibling);
    document.TavrinX = TavrinXHost.create(element);
})();
