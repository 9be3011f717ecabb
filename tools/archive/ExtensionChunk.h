// EXTN records for tests: packages of files, each file a library with its
// initialisation and finalisation names and the functions it exports.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace archive {

struct ExtensionFunctionDesc {
    std::string scriptName{};
    int32_t id = 0;
    int32_t callKind = 12;   // caller-cleans
    int32_t returnType = 2;  // 1 a string, else a real
    std::string externalName{};
    std::vector<int32_t> argumentTypes{};  // 1 a string, 2 a real; the count is their number
};

struct ExtensionFileDesc {
    std::string fileName{};
    std::string finalName{}, initName{};
    uint32_t kind = 1;
    std::vector<std::optional<ExtensionFunctionDesc>> functions{};  // nullopt writes offset 0
};

struct ExtensionPackageDesc {
    std::string name{};
    std::string secondText{}, thirdText{};
    std::vector<std::optional<ExtensionFileDesc>> files{};  // nullopt writes offset 0
};

// Writes the EXTN chunk (once per archive); nullopt leaves an empty
// package slot.
void WriteExtensions(CArchiveWriter& w, const std::vector<std::optional<ExtensionPackageDesc>>& packages);

} // namespace archive
