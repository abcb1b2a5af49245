// A placeholder after this script, handed to the host as document.TavrinX.
(function () {
    var element = document.createElement("div");
    element.className = "TavrinX";
    document.currentScript.parentNode.insertBefore(element, document.currentScript.nextSibling);
    document.TavrinX = TavrinXHost.create(element);
})();
