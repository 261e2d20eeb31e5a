// The browser build compiles stb's font rasteriser and PNG writer from Debian's headers; the desktop
// links Debian's libstb, which holds the same code.
#ifdef PAIRDROP_WEB
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
#endif
