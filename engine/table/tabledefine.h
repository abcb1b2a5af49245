#pragma once
// TBLDEFINE: what the "@Table" block of a form file holds, read line by line
// before the table is set up from it, with the defaults an absent key leaves.
// Slots whose column is -1 are empty.

#include "engine/table/tablerecords.h"

#include <QString>
#include <QStringView>

#include <array>

struct TBLDEFINE {
    template <class T>
    using Cols = std::array<T, tablelimits::kColumns>;

    struct SplitMarks {
        std::array<int, 2> position{};  // plain widths read before the mark
        std::array<int, 2> indent{};
        int count = 0;
    };
    struct Pair {
        int nColumn = -1;
        int nValue = 0;
    };
    struct ColorPair {
        int nColumn = -1;
        COLORREF color = 0;
    };
    struct Offset {
        int bInUse = 0;
        int x = 0;
        int y = 0;
    };

    TBLDEFINE();

    int COLMCNT = -1;
    Cols<int> LEN{};
    int lenCount = 0;
    SplitMarks lenSplits;
    Cols<int> APPOS{};
    int apposCount = 0;
    Cols<int> VDOT{};             // -1 = DEFVERDOT
    int TYTLCOLMCNT = 0;
    Cols<QString> TXT;
    int txtCount = 0;
    Cols<int> TYTLLEN{};
    int tytlLenCount = 0;
    SplitMarks tytlSplits;
    Cols<int> TYTLAPPOS{};
    int tytlApposCount = 0;
    Cols<int> TYTLVDOT{};
    Cols<QString> BOTTOMTXT;
    int bottomTxtCount = 0;
    std::array<int, 3> FONT{0, 0, -1};
    int SPDOT = -1;
    int GYOSENSYU = 0;
    COLORREF bandColor = kNoColor;
    int bandStart = 0;
    POINT PNT{};
    POINT NEXTPNT{};
    int ENDLINE = -1;
    int NEXTENDLINE = -1;
    POINT SIZE{};
    std::array<int, 2> DRAWTYPE{};
    int TYTLHI = -1;
    int BOTTOMCOLMCNT = -1;
    int BOTTOMHI = -1;
    Cols<int> BOTTOMLEN{};
    int bottomLenCount = 0;
    Cols<int> BOTTOMPOS{};
    int bottomPosCount = 0;
    Cols<int> BOTTOMTYTLVDOT{};
    QString UTIWAKETEXT;
    int UTIWAKECOLM = -1;
    int UTIWAKEROW = -1;
    int UTIWAKEFONTNO = -1;
    int UTIWAKEPRFG = -1;
    Cols<BOTTOMSUM> BOTTOMSUMS;
    int BOTTOMTYPE = 0;
    int OUTLINETYPE = 0;
    int PAGEPRFG = 255;
    std::array<int, 3> pagePrValues{};  // value A, value B, value C
    QString pagePrText;
    int GYODOT = -1;
    int KEISENDOT = 255;
    int TYTLKEISENDOT = -1;
    std::array<int, 5> MARG{0, 0, -1, -1, -1};
    std::array<int, 2> SINGLMARG{};
    int ROUND = 0;
    int roundLetters = 0;
    // C, P, F, V, H, T, Y, U, B, M, W
    COLORREF colorC = kNoColor, colorP = kNoColor, colorF = kNoColor, colorV = 0,
             colorH = 0, colorT = kNoColor, colorY = kNoColor, colorU = kNoColor,
             colorB = kNoColor, colorM = kNoColor, colorW = kNoColor;
    // VERTXCOLOR, VERPSCOLOR, TYTLCLMTXCOLOR, TYTLCLMPSCOLOR, BTMCLMTXCOLOR, BTMCLMPSCOLOR
    std::array<Cols<ColorPair>, 6> colorLists;
    int WIDTH = 0;
    Cols<KUGIRI> KUGIRIS;          // nColumn -1 = empty slot
    Cols<TYTLKEISENINFO> TYTLKEISEN;
    int TYTLVPOS = 0;
    int VPOS = 0;
    int BOTTOMVPOS = 0;
    Cols<int> TYTLFONT{};          // -1 = none
    Cols<int> MEIFONT{};
    Cols<int> BOTTOMFONT{};
    int DEFVERDOT = 1;
    Cols<CNTROL> CNTROLS;          // nColumn -1 = empty slot
    int TYTLAMI = 0, AMI = 0, BOTTOMAMI = 0, BANDAMI = 0;
    Cols<int> TYTLFONTKAZARI{};
    Cols<int> FONTKAZARI{};
    Cols<int> BOTTOMFONTKAZARI{};
    int ADDSPACE = 0;
    int BTMDRAWTYPE = 0;
    // TYTLCOLMVPOS, COLMVPOS, BOTTOMCOLMVPOS, TYTLDRAWCOLMTYP, DRAWCOLMTYP, BOTTOMDRAWCOLMTYP
    std::array<Cols<Pair>, 6> pairLists;
    std::array<SYOUKEI, tablelimits::kLevels> SYOUKEIS;
    int SAMEPG = 0;
    int TYTLKEISENSYU = 0;
    int BOTTOMKEISENDOT = 2;
    int BOTTOMKEISENSYU = 0;
    int HSHIDE = 0;
    std::array<int, 3> NGYOCNT{0, 255, 0};
    Cols<int> MOJITATE{};
    int HIDECOLM = 0;
    std::array<int, 2> KEISKIPSAME{};
    int kubunCount = 0;
    std::array<int, 3> kubunValues{};   // level, category column, placement
    Cols<std::uint8_t> kubunFlags{};
    Cols<int> DRAWMODE{};
    Cols<int> KINSOK{};
    int KURIKOSI = 0;
    int kurikosiColumn = -1;
    QString kurikosiText;
    Cols<Offset> COLMOFFSETS{};

    // A value outside the record's limits was dropped.
    bool bDropped = false;
};

// Parses one line of an "@Table" block into the definition. Returns false when
// the line's key is unknown or a value was dropped or a count check failed:
// the caller then marks the form as holding unsupported content. offsetX and
// offsetY are the engine's read offsets.
bool ReadTableBlockLine(QStringView line, TBLDEFINE &def, int offsetX, int offsetY);

// Appends the "SYOUKEI" line of one total line (the table's and the cross
// table's blocks share it).
void WriteSyoukeiLine(QString &out, const SYOUKEI &rec);
