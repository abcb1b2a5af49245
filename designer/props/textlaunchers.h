#pragma once
// The sheets of static texts, text fields and approval stamps
// (launch_text.cpp); registered in the launcher table of launchers.cpp.

class CEditPropSheet;
struct LaunchRequest;

int LaunchStaticSheet(CEditPropSheet &sheet, const LaunchRequest &request);
int LaunchTextSheet(CEditPropSheet &sheet, const LaunchRequest &request);
int LaunchStampSheet(CEditPropSheet &sheet, const LaunchRequest &request);
