#include "news/CURLRequest.h"

#include <curl/curl.h>

namespace zrfunc {

CURLRequest::CURLRequest() : easy(curl_easy_init()) {}

CURLRequest::~CURLRequest()
{
    // The easy handle reads the form and the header list until it is cleaned up.
    if (easy) curl_easy_cleanup(easy);
    if (form) curl_mime_free(form);
    if (headers) curl_slist_free_all(headers);
}

}  // namespace zrfunc
