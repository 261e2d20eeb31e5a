// pairdrop-window-floor: the least a windowed start of the game can cost, the floor the game's own
// start-up is measured beside (Startup/FirstFrame in pairdrop-bench). It opens the same GLFW window
// and OpenGL 3.3 core context as the game, steps a Bullet box once, clears and draws one frame, waits
// for the driver to finish it and says "first frame drawn" on stderr; then it quits.
//
//   pairdrop-window-floor [--window WxH]

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int width = 540, height = 1170;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--window") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "pairdrop-window-floor: --window wants WxH\n");
            return 2;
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
    glFinish();
    std::fprintf(stderr, "first frame drawn\n");
    glfwSwapBuffers(window);

    world.removeRigidBody(&body);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
