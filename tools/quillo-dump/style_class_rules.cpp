// The style sheet of the classes of styled text as the page's head holds it, stored because it
// is the same on every page: made by makeStyleClassRules() (html_text.cpp), and a test keeps the
// two equal. When the colours change, that test prints the new sheet to put here.
#include "quillo-dump/html_text.h"

namespace quillo {

// Classes are named after an attribute byte in hex: the first digit sets the background, the
// second the text, and "-r" swaps the two. So c17 is #aaaaaa on #0000aa and c17-r is #0000aa on
// #aaaaaa. The text is not simply the digit's colour: c10 is #ffffff on #0000aa, though c20 has
// #000000 text. The classes c00 to c0f set no background of their own, and their "-r" forms take
// #ffffff as text. The literal is raw, so its first character is the dot of ".b", and every line
// break or note put inside becomes part of the sheet.
const std::string_view kStyleClassRules = R"(.b { font-weight: bold }
.u { text-decoration: underline }
.c00, .c07, .c20, .c22, .c23, .c24, .c25, .c26, .c27, .c28, .c29, .c2a,
.c2b, .c2c, .c2d, .c2e, .c30, .c32, .c33, .c34, .c35, .c36, .c37, .c38,
.c39, .c3a, .c3b, .c3c, .c3d, .c3e, .c3f, .c50, .c60, .c70, .c72, .c73,
.c75, .c76, .c77, .c79, .c7a, .c7b, .c7c, .c7d, .c7e, .c7f, .c90, .ca0,
.ca2, .ca3, .ca7, .caa, .cab, .cac, .cad, .cae, .caf, .cb0, .cb2, .cb3,
.cb7, .cba, .cbb, .cbc, .cbd, .cbe, .cbf, .cc0, .cc2, .cc3, .cc4, .cc5,
.cc6, .cc7, .cc8, .cc9, .cca, .ccb, .ccc, .ccd, .cce, .cd0, .cd2, .cd3,
.cd4, .cd5, .cd6, .cd7, .cd8, .cd9, .cda, .cdb, .cdc, .cdd, .cde, .cdf,
.ce0, .ce2, .ce3, .ce7, .cea, .ceb, .cec, .ced, .cee, .cef, .cf0, .cf3,
.cf7, .cfa, .cfb, .cfd, .cfe, .cff { color: #000000 }
.c01, .c21, .c31, .c71, .ca1, .cb1, .cc1, .cd1, .ce1, .cf1, .c10-r, .c11-r,
.c12-r, .c13-r, .c14-r, .c15-r, .c16-r, .c17-r, .c18-r, .c19-r, .c1a-r, .c1b-r, .c1c-r, .c1d-r,
.c1e-r, .c1f-r { color: #0000aa }
.c03 { color: #008484 }
.c02 { color: #008a00 }
.c12, .cf2, .c20-r, .c21-r, .c22-r, .c23-r, .c24-r, .c25-r, .c26-r, .c27-r, .c28-r, .c29-r,
.c2a-r, .c2b-r, .c2c-r, .c2d-r, .c2e-r, .c2f-r { color: #00aa00 }
.c13, .c30-r, .c31-r, .c32-r, .c33-r, .c34-r, .c35-r, .c36-r, .c37-r, .c38-r, .c39-r, .c3a-r,
.c3b-r, .c3c-r, .c3d-r, .c3e-r, .c3f-r { color: #00aaaa }
.c0b { color: #2b8282 }
.c0a { color: #2d872d }
.c08, .c78, .ca8, .cb8, .ce8, .cf8, .c80-r, .c81-r, .c82-r, .c83-r, .c84-r, .c85-r,
.c86-r, .c87-r, .c88-r, .c89-r, .c8a-r, .c8b-r, .c8c-r, .c8d-r, .c8e-r, .c8f-r { color: #555555 }
.c09, .ca9, .cb9, .ce9, .cf9, .c90-r, .c91-r, .c92-r, .c93-r, .c94-r, .c95-r, .c96-r,
.c97-r, .c98-r, .c99-r, .c9a-r, .c9b-r, .c9c-r, .c9d-r, .c9e-r, .c9f-r { color: #5555ff }
.c1a, .c4a, .c5a, .c6a, .c8a, .c9a, .ca0-r, .ca1-r, .ca2-r, .ca3-r, .ca4-r, .ca5-r,
.ca6-r, .ca7-r, .ca8-r, .ca9-r, .caa-r, .cab-r, .cac-r, .cad-r, .cae-r, .caf-r { color: #55ff55 }
.c1b, .c4b, .c5b, .c6b, .c8b, .c9b, .cb0-r, .cb1-r, .cb2-r, .cb3-r, .cb4-r, .cb5-r,
.cb6-r, .cb7-r, .cb8-r, .cb9-r, .cba-r, .cbb-r, .cbc-r, .cbd-r, .cbe-r, .cbf-r { color: #55ffff }
.c0f { color: #767676 }
.c0e { color: #7a7a29 }
.c04, .c74, .ca4, .cb4, .ce4, .cf4, .c40-r, .c41-r, .c42-r, .c43-r, .c44-r, .c45-r,
.c46-r, .c47-r, .c48-r, .c49-r, .c4a-r, .c4b-r, .c4c-r, .c4d-r, .c4e-r, .c4f-r { color: #aa0000 }
.c05, .ca5, .cb5, .ce5, .cf5, .c50-r, .c51-r, .c52-r, .c53-r, .c54-r, .c55-r, .c56-r,
.c57-r, .c58-r, .c59-r, .c5a-r, .c5b-r, .c5c-r, .c5d-r, .c5e-r, .c5f-r { color: #aa00aa }
.c06, .ca6, .cb6, .ce6, .cf6, .c60-r, .c61-r, .c62-r, .c63-r, .c64-r, .c65-r, .c66-r,
.c67-r, .c68-r, .c69-r, .c6a-r, .c6b-r, .c6c-r, .c6d-r, .c6e-r, .c6f-r { color: #aa5500 }
.c17, .c47, .c87, .c70-r, .c71-r, .c72-r, .c73-r, .c74-r, .c75-r, .c76-r, .c77-r, .c78-r,
.c79-r, .c7a-r, .c7b-r, .c7c-r, .c7d-r, .c7e-r, .c7f-r { color: #aaaaaa }
.c0d { color: #be3fbe }
.c0c { color: #d04545 }
.c1c, .cfc, .cc0-r, .cc1-r, .cc2-r, .cc3-r, .cc4-r, .cc5-r, .cc6-r, .cc7-r, .cc8-r, .cc9-r,
.cca-r, .ccb-r, .ccc-r, .ccd-r, .cce-r, .ccf-r { color: #ff5555 }
.c1d, .cd0-r, .cd1-r, .cd2-r, .cd3-r, .cd4-r, .cd5-r, .cd6-r, .cd7-r, .cd8-r, .cd9-r, .cda-r,
.cdb-r, .cdc-r, .cdd-r, .cde-r, .cdf-r { color: #ff55ff }
.c1e, .c4e, .c5e, .c6e, .c8e, .c9e, .ce0-r, .ce1-r, .ce2-r, .ce3-r, .ce4-r, .ce5-r,
.ce6-r, .ce7-r, .ce8-r, .ce9-r, .cea-r, .ceb-r, .cec-r, .ced-r, .cee-r, .cef-r { color: #ffff55 }
.c10, .c11, .c14, .c15, .c16, .c18, .c19, .c1f, .c2f, .c40, .c41, .c42,
.c43, .c44, .c45, .c46, .c48, .c49, .c4c, .c4d, .c4f, .c51, .c52, .c53,
.c54, .c55, .c56, .c57, .c58, .c59, .c5c, .c5d, .c5f, .c61, .c62, .c63,
.c64, .c65, .c66, .c67, .c68, .c69, .c6c, .c6d, .c6f, .c80, .c81, .c82,
.c83, .c84, .c85, .c86, .c88, .c89, .c8c, .c8d, .c8f, .c91, .c92, .c93,
.c94, .c95, .c96, .c97, .c98, .c99, .c9c, .c9d, .c9f, .ccf, .c00-r, .c01-r,
.c02-r, .c03-r, .c04-r, .c05-r, .c06-r, .c07-r, .c08-r, .c09-r, .c0a-r, .c0b-r, .c0c-r, .c0d-r,
.c0e-r, .c0f-r, .cf0-r, .cf1-r, .cf2-r, .cf3-r, .cf4-r, .cf5-r, .cf6-r, .cf7-r, .cf8-r, .cf9-r,
.cfa-r, .cfb-r, .cfc-r, .cfd-r, .cfe-r, .cff-r, .r { color: #ffffff }
.c00-r, .c07-r, .c20-r, .c22-r, .c23-r, .c24-r, .c25-r, .c26-r, .c27-r, .c28-r, .c29-r, .c2a-r,
.c2b-r, .c2c-r, .c2d-r, .c2e-r, .c30-r, .c32-r, .c33-r, .c34-r, .c35-r, .c36-r, .c37-r, .c38-r,
.c39-r, .c3a-r, .c3b-r, .c3c-r, .c3d-r, .c3e-r, .c3f-r, .c50-r, .c60-r, .c70-r, .c72-r, .c73-r,
.c75-r, .c76-r, .c77-r, .c79-r, .c7a-r, .c7b-r, .c7c-r, .c7d-r, .c7e-r, .c7f-r, .c90-r, .ca0-r,
.ca2-r, .ca3-r, .ca7-r, .caa-r, .cab-r, .cac-r, .cad-r, .cae-r, .caf-r, .cb0-r, .cb2-r, .cb3-r,
.cb7-r, .cba-r, .cbb-r, .cbc-r, .cbd-r, .cbe-r, .cbf-r, .cc0-r, .cc2-r, .cc3-r, .cc4-r, .cc5-r,
.cc6-r, .cc7-r, .cc8-r, .cc9-r, .cca-r, .ccb-r, .ccc-r, .ccd-r, .cce-r, .cd0-r, .cd2-r, .cd3-r,
.cd4-r, .cd5-r, .cd6-r, .cd7-r, .cd8-r, .cd9-r, .cda-r, .cdb-r, .cdc-r, .cdd-r, .cde-r, .cdf-r,
.ce0-r, .ce2-r, .ce3-r, .ce7-r, .cea-r, .ceb-r, .cec-r, .ced-r, .cee-r, .cef-r, .cf0-r, .cf3-r,
.cf7-r, .cfa-r, .cfb-r, .cfd-r, .cfe-r, .cff-r, .r { background: #000000 }
.c10, .c11, .c12, .c13, .c14, .c15, .c16, .c17, .c18, .c19, .c1a, .c1b,
.c1c, .c1d, .c1e, .c1f, .c01-r, .c21-r, .c31-r, .c71-r, .ca1-r, .cb1-r, .cc1-r, .cd1-r,
.ce1-r, .cf1-r { background: #0000aa }
.c03-r { background: #008484 }
.c02-r { background: #008a00 }
.c20, .c21, .c22, .c23, .c24, .c25, .c26, .c27, .c28, .c29, .c2a, .c2b,
.c2c, .c2d, .c2e, .c2f, .c12-r, .cf2-r { background: #00aa00 }
.c30, .c31, .c32, .c33, .c34, .c35, .c36, .c37, .c38, .c39, .c3a, .c3b,
.c3c, .c3d, .c3e, .c3f, .c13-r { background: #00aaaa }
.c0b-r { background: #2b8282 }
.c0a-r { background: #2d872d }
.c80, .c81, .c82, .c83, .c84, .c85, .c86, .c87, .c88, .c89, .c8a, .c8b,
.c8c, .c8d, .c8e, .c8f, .c08-r, .c78-r, .ca8-r, .cb8-r, .ce8-r, .cf8-r { background: #555555 }
.c90, .c91, .c92, .c93, .c94, .c95, .c96, .c97, .c98, .c99, .c9a, .c9b,
.c9c, .c9d, .c9e, .c9f, .c09-r, .ca9-r, .cb9-r, .ce9-r, .cf9-r { background: #5555ff }
.ca0, .ca1, .ca2, .ca3, .ca4, .ca5, .ca6, .ca7, .ca8, .ca9, .caa, .cab,
.cac, .cad, .cae, .caf, .c1a-r, .c4a-r, .c5a-r, .c6a-r, .c8a-r, .c9a-r { background: #55ff55 }
.cb0, .cb1, .cb2, .cb3, .cb4, .cb5, .cb6, .cb7, .cb8, .cb9, .cba, .cbb,
.cbc, .cbd, .cbe, .cbf, .c1b-r, .c4b-r, .c5b-r, .c6b-r, .c8b-r, .c9b-r { background: #55ffff }
.c0f-r { background: #767676 }
.c0e-r { background: #7a7a29 }
.c40, .c41, .c42, .c43, .c44, .c45, .c46, .c47, .c48, .c49, .c4a, .c4b,
.c4c, .c4d, .c4e, .c4f, .c04-r, .c74-r, .ca4-r, .cb4-r, .ce4-r, .cf4-r { background: #aa0000 }
.c50, .c51, .c52, .c53, .c54, .c55, .c56, .c57, .c58, .c59, .c5a, .c5b,
.c5c, .c5d, .c5e, .c5f, .c05-r, .ca5-r, .cb5-r, .ce5-r, .cf5-r { background: #aa00aa }
.c60, .c61, .c62, .c63, .c64, .c65, .c66, .c67, .c68, .c69, .c6a, .c6b,
.c6c, .c6d, .c6e, .c6f, .c06-r, .ca6-r, .cb6-r, .ce6-r, .cf6-r { background: #aa5500 }
.c70, .c71, .c72, .c73, .c74, .c75, .c76, .c77, .c78, .c79, .c7a, .c7b,
.c7c, .c7d, .c7e, .c7f, .c17-r, .c47-r, .c87-r { background: #aaaaaa }
.c0d-r { background: #be3fbe }
.c0c-r { background: #d04545 }
.cc0, .cc1, .cc2, .cc3, .cc4, .cc5, .cc6, .cc7, .cc8, .cc9, .cca, .ccb,
.ccc, .ccd, .cce, .ccf, .c1c-r, .cfc-r { background: #ff5555 }
.cd0, .cd1, .cd2, .cd3, .cd4, .cd5, .cd6, .cd7, .cd8, .cd9, .cda, .cdb,
.cdc, .cdd, .cde, .cdf, .c1d-r { background: #ff55ff }
.ce0, .ce1, .ce2, .ce3, .ce4, .ce5, .ce6, .ce7, .ce8, .ce9, .cea, .ceb,
.cec, .ced, .cee, .cef, .c1e-r, .c4e-r, .c5e-r, .c6e-r, .c8e-r, .c9e-r { background: #ffff55 }
.cf0, .cf1, .cf2, .cf3, .cf4, .cf5, .cf6, .cf7, .cf8, .cf9, .cfa, .cfb,
.cfc, .cfd, .cfe, .cff, .c10-r, .c11-r, .c14-r, .c15-r, .c16-r, .c18-r, .c19-r, .c1f-r,
.c2f-r, .c40-r, .c41-r, .c42-r, .c43-r, .c44-r, .c45-r, .c46-r, .c48-r, .c49-r, .c4c-r, .c4d-r,
.c4f-r, .c51-r, .c52-r, .c53-r, .c54-r, .c55-r, .c56-r, .c57-r, .c58-r, .c59-r, .c5c-r, .c5d-r,
.c5f-r, .c61-r, .c62-r, .c63-r, .c64-r, .c65-r, .c66-r, .c67-r, .c68-r, .c69-r, .c6c-r, .c6d-r,
.c6f-r, .c80-r, .c81-r, .c82-r, .c83-r, .c84-r, .c85-r, .c86-r, .c88-r, .c89-r, .c8c-r, .c8d-r,
.c8f-r, .c91-r, .c92-r, .c93-r, .c94-r, .c95-r, .c96-r, .c97-r, .c98-r, .c99-r, .c9c-r, .c9d-r,
.c9f-r, .ccf-r { background: #ffffff }
)";

} // namespace quillo
