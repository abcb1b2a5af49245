#pragma once
// Shared libraries opened on first use. libcurl, libpq and libcups bring
// some thirty further libraries (TLS, Kerberos, LDAP, Avahi) with them; a
// program that never fetches, connects or prints should not load them at
// every start.

#include <QString>

#include <initializer_list>

namespace platform {

// One function to look up: its exported name and the pointer that receives
// it. The pointer's type is the function's own (decltype of the header's
// declaration), so calls through it are checked as direct calls would be.
struct LibraryFunction {
    template <class F>
    LibraryFunction(const char *exported, F *&pointer)
        : name(exported), slot(reinterpret_cast<void **>(&pointer))
    {
    }
    const char *name;
    void **slot;
};

// Opens `fileName` (a versioned soname such as "libcurl.so.4", searched as
// the dynamic loader searches) and fills every function. Returns an empty
// string, or one line naming the library and what is missing; on failure no
// pointer is set. The library stays loaded for the life of the process.
QString OpenSharedLibrary(const char *fileName, std::initializer_list<LibraryFunction> functions);

// Opens one of our own modules ("libnorvale_qtsql.so"), which sit beside our
// libraries: where the run path of the object holding this code points
// (linked into a program, the program's), else in that object's own folder.
// Answers the address of the module's entry function `entry`, or null with
// one line in *error. The module stays loaded for the life of the process.
void *OpenOwnModule(const char *fileName, const char *entry, QString *error);

} // namespace platform
