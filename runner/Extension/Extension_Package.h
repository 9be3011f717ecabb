// The extension packages a game declares in its archive: each lists files
// (a library each, with optional initialisation and finalisation functions),
// and each file the functions it exports with their script names and
// signatures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CExtensionPackage;

class CExtensionFunction {
public:
    virtual ~CExtensionFunction() = default;

    // Type of argument i: 1 a string, anything else a real; 2 past the 16th.
    int32_t GetArgumentType(int32_t i) const { return i >= 0 && i < 16 ? argumentTypes[i] : 2; }

    std::string scriptName;
    std::string externalName;  // the name the library exports
    int32_t callKind = 0;      // 12 caller-cleans, any other value stdcall
    int32_t id = 0;
    int32_t argumentCount = -1;
    int32_t argumentTypes[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t returnType = 2;    // 1 a string
    CExtensionPackage* package = nullptr;  // set at preparation
};

class CExtensionConstant {
public:
    virtual ~CExtensionConstant() = default;
    std::string name;
    std::string value;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile();
    // Shrinking deletes the entries past the count; growing appends new ones.
    void SetFunctionCount(int32_t count);
    void SetConstantCount(int32_t count);

    std::string fileName;  // the library to load
    int32_t kind = 0;      // stored; every file is bound as a library
    std::string initName;
    std::string finalName;
    std::vector<CExtensionFunction*> functions;  // null for a record that was left out
    std::vector<CExtensionConstant*> constants;
};

class CExtensionPackage {
public:
    CExtensionPackage();
    virtual ~CExtensionPackage();
    void SetFileCount(int32_t count);
    // The first function of that script name, files in order; null when none.
    CExtensionFunction* FindFunction(const char* scriptName) const;

    std::string secondText;  // stored, not read
    std::string name;
    std::string thirdText;   // stored, not read
    std::vector<CExtensionFile*> files;  // null for a file left at its defaults
};
