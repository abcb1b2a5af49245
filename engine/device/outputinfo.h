#pragma once
// Settings records of the file outputs, passed by value through the drawing
// device to the back ends. The device only copies them whole; their fields
// belong to the back ends (PDF, Excel, HTML), which add them as they are built.

#include <QString>

struct PDFOUTINFO {
    QString fileName;
};

struct EXCELOUTINFO {
    QString fileName;
};

struct HTMLOUTINFO {
    QString fileName;
};
