/*
 * Calls library functions through libffi from a signature described at run time. Host_PrepareCall
 * builds a form once, Host_CallReal or Host_CallText then uses it without changing it, and
 * Host_FreeCall ends it. The form doesn't record its result kind, so the caller must pick the
 * matching call.
 */
#include "Host/Host_LibraryCall.h"

#include <ffi.h>

struct HostCallForm {
    ffi_cif cif;
    ffi_type* types[Host_CallMaxArguments];
    int32_t argumentCount;
    bool textArgument[Host_CallMaxArguments];
};

namespace {

// libffi reads each argument through a pointer to its storage: the double
// itself, or the word that holds the text address.
void Call(const HostCallForm* form, void* entry, const double* reals, const void* const* words, void* result)
{
    void* values[Host_CallMaxArguments];
    for (int32_t i = 0; i < form->argumentCount; ++i)
        values[i] = form->textArgument[i] ? const_cast<void*>(static_cast<const void*>(&words[i]))
                                          : const_cast<double*>(&reals[i]);
    ffi_call(const_cast<ffi_cif*>(&form->cif), FFI_FN(entry), result, values);
}

} // namespace

HostCallForm* Host_PrepareCall(int32_t argumentCount, const bool* textArgument, bool textResult)
{
    if (argumentCount < 0 || argumentCount > Host_CallMaxArguments) return nullptr;
    auto* form = new HostCallForm{};
    form->argumentCount = argumentCount;
    for (int32_t i = 0; i < argumentCount; ++i) {
        form->textArgument[i] = textArgument[i];
        form->types[i] = textArgument[i] ? &ffi_type_pointer : &ffi_type_double;
    }
    ffi_type* resultType = textResult ? &ffi_type_pointer : &ffi_type_double;
    // The cif keeps a pointer to form->types rather than a copy, so the array must live as long as
    // the form and a form must not be copied by value.
    if (ffi_prep_cif(&form->cif, FFI_DEFAULT_ABI, unsigned(argumentCount), resultType, form->types) != FFI_OK) {
        delete form;
        return nullptr;
    }
    return form;
}

void Host_FreeCall(HostCallForm* form)
{
    delete form;
}

double Host_CallReal(const HostCallForm* form, void* entry, const double* reals, const void* const* words)
{
    double real = 0.0;
    Call(form, entry, reals, words, &real);
    return real;
}

const char* Host_CallText(const HostCallForm* form, void* entry, const double* reals, const void* const* words)
{
    // libffi writes integer and pointer results as a whole ffi_arg, so the room has that type.
    ffi_arg text = 0;
    Call(form, entry, reals, words, &text);
    return reinterpret_cast<const char*>(text);
}
