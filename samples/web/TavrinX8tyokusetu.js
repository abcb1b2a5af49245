// Puts the control on a direct-printing page: the placeholder is empty and
// takes no room (the page prints without a preview and shows its own
// picture), then the host embeds the control in it as TavrinX8.js does.
(function () {
    var script = document.currentScript;
    var element = document.createElement("div");
    element.id = "TavrinX";
    element.className = "TavrinX TavrinXDirect";
    if (script && script.parentNode)
        script.parentNode.insertBefore(element, script.nextSibling);
    else
        document.body.appendChild(element);
    if (typeof TavrinXHost === "undefined") {
        element.className = "TavrinXMissing";
        // Escaped: the pages are Shift-JIS and so is how this file is read.
        element.textContent =
            "\u3053\u306e\u30da\u30fc\u30b8\u306f\u30b3\u30f3\u30c8\u30ed\u30fc\u30eb\u306e Web "
            + "\u30db\u30b9\u30c8 (tavrinx7web) "
            + "\u3067\u958b\u3044\u3066\u304f\u3060\u3055\u3044\u3002";
        return;
    }
    document.TavrinX = TavrinXHost.create(element);
})();
