#include "Extension/DLL_Call.h"

#include <ffi.h>

#include "Extension/DLL_Table.h"

struct DllCallForm {
    ffi_cif cif;
    ffi_type* types[DLL_MaxArguments];
    int32_t argumentCount;
    bool stringArgument[DLL_MaxArguments];
    bool resultIsString;
};

DllCallForm* DLL_PrepareCall(int32_t argumentCount, const int32_t* kinds, bool resultIsString)
{
    if (argumentCount < 0 || argumentCount > DLL_MaxArguments) return nullptr;
    auto* form = new DllCallForm{};
    form->argumentCount = argumentCount;
    form->resultIsString = resultIsString;
    for (int32_t i = 0; i < argumentCount; ++i) {
        form->stringArgument[i] = kinds[i] == 1;
        form->types[i] = form->stringArgument[i] ? &ffi_type_pointer : &ffi_type_double;
    }
    ffi_type* resultType = resultIsString ? &ffi_type_pointer : &ffi_type_double;
    if (ffi_prep_cif(&form->cif, FFI_DEFAULT_ABI, unsigned(argumentCount), resultType, form->types) != FFI_OK) {
        delete form;
        return nullptr;
    }
    return form;
}

void DLL_FreeCall(DllCallForm* form)
{
    delete form;
}

void DLL_Call(const DllCallForm* form, void* entry, const double* reals, const void* const* words,
              RValue* result)
{
    // libffi reads each argument through a pointer to its storage: the
    // double itself, or the word that holds the text address.
    void* values[DLL_MaxArguments];
    for (int32_t i = 0; i < form->argumentCount; ++i)
        values[i] = form->stringArgument[i] ? const_cast<void*>(static_cast<const void*>(&words[i]))
                                            : const_cast<double*>(&reals[i]);
    auto* cif = const_cast<ffi_cif*>(&form->cif);
    if (form->resultIsString) {
        ffi_arg text = 0;
        ffi_call(cif, FFI_FN(entry), &text, values);
        RValue_SetString(result, reinterpret_cast<const char*>(text));
    } else {
        double real = 0.0;
        ffi_call(cif, FFI_FN(entry), &real, values);
        RValue_SetReal(result, real);
    }
}
