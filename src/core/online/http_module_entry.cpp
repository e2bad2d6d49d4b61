// The entry point of kt_http_module.so: the module's only exported symbol.
#include "core/online/http_client.hpp"
#include "core/online/http_module.hpp"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT kt::Http_Client* kt_http_module_create_v1(int timeout_ms, qint64 max_body_bytes);

extern "C" Q_DECL_EXPORT kt::Http_Client* kt_http_module_create_v1(int timeout_ms, qint64 max_body_bytes) {
    return new kt::Network_Http_Client(timeout_ms, max_body_bytes);
}

static_assert(std::is_same_v<decltype(&kt_http_module_create_v1), kt::Http_Module_Create>);
