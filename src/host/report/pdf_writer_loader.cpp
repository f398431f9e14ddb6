// Finding and loading the PDF writer module beside the host library, with dlopen.
#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <string>

#include "host/report/pdf_writer.h"

namespace {

struct ModuleUnload {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using ModuleHandle = std::unique_ptr<void, ModuleUnload>;

std::string LoaderReason() {
    const char* reason = ::dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

// The module's path: in the folder of the library that holds this code.
std::string ModulePath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LoadPdfWriter), &info) == 0 ||
        info.dli_fname == nullptr) {
        return PdfWriterModule;
    }
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos) {
        return std::string("./") + PdfWriterModule;
    }
    return library.substr(0, slash + 1) + PdfWriterModule;
}

// The loaded module, for the rest of the process. RTLD_NODELETE keeps it mapped after
// the handle goes at exit: cairo and fontconfig keep caches that outlive it.
struct LoadedWriter {
    std::mutex lock;
    ModuleHandle module;
    WritePdf write = nullptr;
};

LoadedWriter& Writer() {
    static LoadedWriter writer;
    return writer;
}

} // namespace

WritePdf LoadPdfWriter(std::string& problem) {
    LoadedWriter& writer = Writer();
    const std::lock_guard<std::mutex> held(writer.lock);
    if (writer.write != nullptr) {
        return writer.write;
    }
    const std::string path = ModulePath();
    ::dlerror();
    ModuleHandle module(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!module) {
        // The loader's reason names the file.
        problem = "the PDF writer cannot be loaded (" + LoaderReason() + ")";
        return nullptr;
    }
    ::dlerror();
    const auto write = reinterpret_cast<WritePdf>(::dlsym(module.get(), PdfWriterFunction));
    if (write == nullptr) {
        problem = path + " is not the PDF writer: it has no function " + PdfWriterFunction;
        return nullptr;
    }
    writer.module = std::move(module);
    writer.write = write;
    return write;
}
