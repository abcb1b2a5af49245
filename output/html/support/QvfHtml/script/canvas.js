// Drawing functions of canvas-mode form pages. Every function draws on the
// canvas element whose id it is given, in pixels from that canvas's top-left
// corner with y pointing down.
//
// Line arguments: width (px), style (0 solid, 1 dot, 2 dash), colour ("" none).
// Fill arguments: kind (-1 none, 0 solid, 1 hatch image, 2 gradient), the id of
// the hidden hatch image, the fill (or gradient end) colour, the gradient's
// start and middle colours and its line x1, y1, x2, y2.

function CanvasDraw_Context(id) {
    var canvas = document.getElementById(id);
    if (!canvas || !canvas.getContext)
        return null;
    return canvas.getContext("2d");
}

function CanvasDraw_SetLine(ctx, width, style, color) {
    ctx.lineWidth = width;
    ctx.strokeStyle = color;
    ctx.lineCap = "round";
    if (ctx.setLineDash) {
        if (style == 1)
            ctx.setLineDash([5, 5]);
        else if (style == 2)
            ctx.setLineDash([20, 10]);
        else
            ctx.setLineDash([]);
    }
}

function CanvasDraw_Stroke(ctx, width, style, color) {
    if (color === "" || width <= 0)
        return;
    CanvasDraw_SetLine(ctx, width, style, color);
    ctx.stroke();
}

function CanvasDraw_Fill(ctx, kind, imageId, fill, start, middle, x1, y1, x2, y2) {
    if (kind == 0 && fill !== "") {
        ctx.fillStyle = fill;
    } else if (kind == 1) {
        var image = document.getElementById(imageId);
        if (!image)
            return;
        var pattern = ctx.createPattern(image, "repeat");
        if (!pattern)
            return;
        ctx.fillStyle = pattern;
    } else if (kind == 2) {
        var gradient = ctx.createLinearGradient(x1, y1, x2, y2);
        if (start !== "")
            gradient.addColorStop(0, start);
        if (middle !== "")
            gradient.addColorStop(0.5, middle);
        if (fill !== "")
            gradient.addColorStop(1, fill);
        ctx.fillStyle = gradient;
    } else {
        return;
    }
    ctx.fill();
}

function CanvasDraw_LineTo(id, x1, y1, x2, y2, width, style, color) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.lineTo(x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

function CanvasDraw_QuadraticCurveTo(id, x1, y1, x2, y2, cx, cy, width, style, color) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.quadraticCurveTo(cx, cy, x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

function CanvasDraw_PolyLine(id, points, count, open, width, style, color,
                             kind, imageId, fill, start, middle, x1, y1, x2, y2) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx || count < 1)
        return;
    ctx.beginPath();
    ctx.moveTo(points[0][0], points[0][1]);
    for (var i = 1; i < count; i++)
        ctx.lineTo(points[i][0], points[i][1]);
    if (!open)
        ctx.closePath();
    CanvasDraw_Fill(ctx, kind, imageId, fill, start, middle, x1, y1, x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

function CanvasDraw_Rectangle(id, x, y, w, h, width, style, color,
                              kind, imageId, fill, start, middle, x1, y1, x2, y2) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    CanvasDraw_Fill(ctx, kind, imageId, fill, start, middle, x1, y1, x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

function CanvasDraw_RoundRect(id, l, t, r, b, rx, ry, width, style, color,
                              kind, imageId, fill, start, middle, x1, y1, x2, y2) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.beginPath();
    ctx.moveTo(l + rx, t);
    ctx.lineTo(r - rx, t);
    ctx.quadraticCurveTo(r, t, r, t + ry);
    ctx.lineTo(r, b - ry);
    ctx.quadraticCurveTo(r, b, r - rx, b);
    ctx.lineTo(l + rx, b);
    ctx.quadraticCurveTo(l, b, l, b - ry);
    ctx.lineTo(l, t + ry);
    ctx.quadraticCurveTo(l, t, l + rx, t);
    ctx.closePath();
    CanvasDraw_Fill(ctx, kind, imageId, fill, start, middle, x1, y1, x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

function CanvasDraw_Ellipse(id, cx, cy, rx, ry, width, style, color,
                            kind, imageId, fill, start, middle, x1, y1, x2, y2) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.beginPath();
    ctx.save();
    ctx.translate(cx, cy);
    ctx.scale(rx > 0 ? rx : 0.001, ry > 0 ? ry : 0.001);
    ctx.arc(0, 0, 1, 0, 2 * Math.PI, false);
    ctx.restore();
    CanvasDraw_Fill(ctx, kind, imageId, fill, start, middle, x1, y1, x2, y2);
    CanvasDraw_Stroke(ctx, width, style, color);
}

// The corner list holds four corners per clip rectangle.
function CanvasDraw_Cliping(id, points, count) {
    var ctx = CanvasDraw_Context(id);
    if (!ctx)
        return;
    ctx.save();
    ctx.beginPath();
    for (var i = 0; i + 3 < count; i += 4) {
        ctx.moveTo(points[i][0], points[i][1]);
        ctx.lineTo(points[i + 1][0], points[i + 1][1]);
        ctx.lineTo(points[i + 2][0], points[i + 2][1]);
        ctx.lineTo(points[i + 3][0], points[i + 3][1]);
        ctx.closePath();
    }
    ctx.clip();
}

function CanvasDraw_ClipReset(id) {
    var ctx = CanvasDraw_Context(id);
    if (ctx)
        ctx.restore();
}
