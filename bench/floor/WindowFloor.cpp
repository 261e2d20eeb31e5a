// pairdrop-window-floor: the least a windowed start of the game can cost, the floor the game's own
// start-up and memory are measured beside (Startup/FirstFrame and Memory/PeakWindowed in
// pairdrop-bench). It opens the same GLFW window and OpenGL 3.3 core context as the game, steps a
// Bullet box once, clears and draws one frame, waits for the driver to finish it and says "first frame
// drawn" on stderr; then it quits.
//
// With --draw the frame also holds one textured, blended triangle drawn by a program of two small
// shaders: what any window that draws costs on top, which under a software driver is its shader JIT.
//
//   pairdrop-window-floor [--window WxH] [--draw]

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstring>

namespace {

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE ? shader : 0;
}

// One textured triangle over a third of the window, blended as the game's UI is.
bool DrawOneTriangle() {
    const GLuint vs =
        Compile(GL_VERTEX_SHADER,
                "#version 330 core\n"
                "layout(location = 0) in vec2 aPos;\n"
                "out vec2 vUv;\n"
                "void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }\n");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                              "#version 330 core\n"
                              "in vec2 vUv;\n"
                              "uniform sampler2D uTex;\n"
                              "out vec4 oColor;\n"
                              "void main() { oColor = texture(uTex, vUv) * vec4(1.0, 1.0, 1.0, 0.8); }\n");
    if (!vs || !fs) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) return false;
    // As the game does: Mesa then frees its GLSL compiler's built-in library.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glReleaseShaderCompiler();

    unsigned char texels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64; ++i) {
        const unsigned char v = ((i / 64) / 8 + (i % 64) / 8) % 2 ? 255 : 96;
        texels[i * 4 + 0] = v;
        texels[i * 4 + 1] = 160;
        texels[i * 4 + 2] = 64;
        texels[i * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    const float corners[] = {-0.8f, -0.6f, 0.8f, -0.6f, 0.0f, 0.7f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 1170;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw") == 0) {
            draw = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: pairdrop-window-floor [--window WxH] [--draw]\n");
            return 2;
        }
    }
    if (!glfwInit()) {
        std::fprintf(stderr, "pairdrop-window-floor: cannot open the display\n");
        return 3;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(width, height, "Pairdrop floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "pairdrop-window-floor: cannot create an OpenGL 3.3 core context\n");
        glfwTerminate();
        return 3;
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(1.0f, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, inertia));
    world.addRigidBody(&body);
    world.stepSimulation(1.0f / 50.0f, 1, 1.0f / 50.0f);

    glfwPollEvents();
    glViewport(0, 0, width, height);
    glClearColor(0.9f, 0.85f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw && !DrawOneTriangle()) {
        std::fprintf(stderr, "pairdrop-window-floor: the triangle's program did not build\n");
        glfwDestroyWindow(window);
        glfwTerminate();
        return 3;
    }
    glFinish();
    std::fprintf(stderr, "first frame drawn\n");
    glfwSwapBuffers(window);

    world.removeRigidBody(&body);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
